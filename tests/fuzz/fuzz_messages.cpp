// The messages-file reader on arbitrary bytes: the document scan, TinyXML and the text
// conversion. Whatever the scan lets through must not nest deeper than its limit.

#include "FuzzFile.h"
#include "OProfile.h"
#include "OXmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
// The deepest element below node, walked without recursion.
int Depth(const TiXmlNode* node) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> open{{node, 0}};
    while (!open.empty()) {
        auto [n, depth] = open.back();
        open.pop_back();
        deepest = depth > deepest ? depth : deepest;
        for (const TiXmlNode* child = n->FirstChild(); child; child = child->NextSibling())
            open.push_back({child, child->ToElement() ? depth + 1 : depth});
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = writeFuzzFile(data, size);
    OXmlDocument doc;
    doc.Load(path.c_str());
    // A document that failed to parse keeps what TinyXML built before the fault.
    if (Depth(&doc) > OXmlDocument::MAX_DEPTH)
        abort();
    for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement())
        doc.Text(e->Attribute("loc"));

    OProfile profile;
    profile.LoadOneMessageFile(path.c_str());
    profile.Locale = "Text";
    profile.LoadOneMessageFile(path.c_str());
    return 0;
}

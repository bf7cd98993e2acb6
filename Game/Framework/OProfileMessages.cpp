// The localised texts of the profile record, read from the messages files:
//   <Messages>
//     <US_ENGLISH>
//       <Text id="Play" loc="Play"/>
//       ...
//     </US_ENGLISH>
//     <other locales>
//   </Messages>

#include "OProfile.h"
#include "OXmlDocument.h"

#include <cstring>

void OProfile::LoadOneMessageFile(const char* path) {
    OXmlDocument doc;
    if (!doc.Load(path))
        return;
    TiXmlElement* root = doc.FirstChildElement();
    if (!root || strcmp(root->Value(), "Messages") != 0)
        return;
    TiXmlElement* locale = root->FirstChildElement(Locale.c_str());
    if (!locale)
        return;
    // Entries are the locale's child elements whatever their name; comments and text between
    // them are passed over. An entry without both attributes is skipped.
    for (TiXmlElement* entry = locale->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        const char* id = entry->Attribute("id");
        const char* loc = entry->Attribute("loc");
        if (id && loc)
            Messages[id] = doc.Text(loc);
    }
}

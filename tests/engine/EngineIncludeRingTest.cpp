// The engine's files include one another without a ring. A unit is a header with the source of
// the same name (KInput.h with KInput.cpp); a source of another name (KGraphicGLBatch.cpp) is a
// unit of its own. A ring of units means some code of the engine stands both above and below
// another: the header graph alone hides it, since each source includes only headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine_include_ring {

struct SourceFile {
    std::string path; // below the folder searched
    std::string text;
};

std::string StemOf(const std::string& path) {
    std::filesystem::path p(path);
    return p.stem().string();
}

// The names of the files that `#include "..."` lines bring in.
std::vector<std::string> QuotedIncludes(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, 8, "#include") != 0)
            continue;
        size_t open = line.find('"', at + 8);
        size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos)
            names.push_back(
                std::filesystem::path(line.substr(open + 1, close - open - 1)).filename().string());
    }
    return names;
}

// The units of one ring, the first unit repeated at its end, or nothing when there is none.
// Includes of files that are not among the given ones (the system's, the libraries') are left
// out. Deterministic: units are visited by name.
std::vector<std::string> FindRing(const std::vector<SourceFile>& files) {
    std::set<std::string> known;
    for (const SourceFile& f : files)
        known.insert(std::filesystem::path(f.path).filename().string());
    std::map<std::string, std::set<std::string>> uses;
    for (const SourceFile& f : files) {
        std::string from = StemOf(f.path);
        uses[from];
        for (const std::string& name : QuotedIncludes(f.text))
            if (known.count(name) && StemOf(name) != from)
                uses[from].insert(StemOf(name));
    }

    enum class Mark { New, Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> ring;
    auto visit = [&](auto& self, const std::string& unit) -> bool {
        marks[unit] = Mark::Open;
        path.push_back(unit);
        for (const std::string& next : uses[unit]) {
            if (marks[next] == Mark::Open) {
                ring.assign(std::find(path.begin(), path.end(), next), path.end());
                ring.push_back(next);
                return true;
            }
            if (marks[next] == Mark::New && self(self, next))
                return true;
        }
        path.pop_back();
        marks[unit] = Mark::Done;
        return false;
    };
    for (const auto& [unit, next] : uses)
        if (marks[unit] == Mark::New && visit(visit, unit))
            return ring;
    return {};
}

std::string Joined(const std::vector<std::string>& ring) {
    std::string text;
    for (const std::string& unit : ring)
        text += (text.empty() ? "" : " -> ") + unit;
    return text;
}

} // namespace engine_include_ring

using namespace engine_include_ring;

TEST(EngineIncludeRing, FindsRingsOfUnitsThatTheHeadersAloneDoNotShow) {
    struct Case {
        const char* what;
        std::vector<SourceFile> files;
        std::string ring; // empty: none
    };
    const Case cases[] = {
        {"a chain",
         {{"Log.h", ""},
          {"Log.cpp", "#include \"Log.h\"\n"},
          {"Tools.h", ""},
          {"Tools.cpp", "#include \"Tools.h\"\n#include \"Log.h\"\n#include <cstdio>\n"}},
         ""},
        {"two sources using each other's header",
         {{"Log.h", ""},
          {"Log.cpp", "#include \"Log.h\"\n#include \"Tools.h\"\n"},
          {"Tools.h", ""},
          {"Tools.cpp", "#include \"Tools.h\"\n  #include \"Log.h\"\n"}},
         "Log -> Tools -> Log"},
        {"a ring through a subfolder, included by its bare name",
         {{"Log.h", "#include \"Tools.h\"\n"},
          {"Tools.h", ""},
          {"Tools.cpp", "#include \"Tools.h\"\n#include \"platform/Platform.h\"\n"},
          {"platform/Platform.h", ""},
          {"platform/Platform.cpp", "#include \"Platform.h\"\n#include \"Log.h\"\n"}},
         "Log -> Tools -> Platform -> Log"},
        {"a source of another name is a unit of its own",
         {{"Picture.h", ""},
          {"Picture.cpp", "#include \"Picture.h\"\n"},
          {"PictureFactory.cpp", "#include \"Picture.h\"\n#include \"Window.h\"\n"},
          {"Window.h", ""},
          {"Window.cpp", "#include \"Window.h\"\n#include \"Picture.h\"\n"}},
         ""},
        {"comments and system headers are no includes",
         {{"Log.h", "// #include \"Tools.h\"\n#include <Tools.h>\n"},
          {"Tools.h", "#include \"Log.h\"\n"}},
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(FindRing(c.files)), c.ring) << c.what;
}

TEST(EngineIncludeRing, TheEngineHasNone) {
    const std::filesystem::path engine =
        std::filesystem::path(VELMARRA_TEST_SOURCE_DIR).parent_path() / "engine";
    std::vector<SourceFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine)) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({std::filesystem::relative(entry.path(), engine).string(), text.str()});
    }
    ASSERT_GT(files.size(), 40u) << engine;
    EXPECT_EQ(Joined(FindRing(files)), "");
}

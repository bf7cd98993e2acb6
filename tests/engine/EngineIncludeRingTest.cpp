// The engine's files include one another without a ring. A unit is a header with every source
// that defines members of what it declares: KInput.cpp with KInput.h, KPlatformCurrent.cpp
// (which defines KPlatform's members) with KPlatform.h. A source that defines nothing a header
// declares (KGraphicGLBatch.cpp defines KGraphicGL's members, so it is not one) is a unit of its
// own. A ring of units means some code of the engine stands both above and below another: the
// header graph alone hides it, since each source includes only headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <regex>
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
    return std::filesystem::path(path).stem().string();
}

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

bool IsHeader(const std::string& path) {
    return std::filesystem::path(path).extension() == ".h";
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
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
            names.push_back(NameOf(line.substr(open + 1, close - open - 1)));
    }
    return names;
}

// The text with comments, string and character literals and preprocessor lines blanked out
// (their line breaks kept), so that only code is left to read.
std::string CodeOnly(const std::string& text) {
    std::string code = text;
    enum class In { Code, LineComment, BlockComment, String, Char, Directive } in = In::Code;
    for (size_t i = 0; i < code.size(); i++) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        const bool lineStart = i == 0 || code[i - 1] == '\n';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/')
                in = In::LineComment;
            else if (c == '/' && next == '*')
                in = In::BlockComment;
            else if (c == '"')
                in = In::String;
            else if (c == '\'')
                in = In::Char;
            else if (c == '#' && lineStart)
                in = In::Directive;
            if (in != In::Code && in != In::String && in != In::Char)
                code[i] = ' ';
            continue;
        case In::BlockComment:
            if (c == '*' && next == '/') {
                code[i] = code[i + 1] = ' ';
                i++;
                in = In::Code;
                continue;
            }
            break;
        case In::String:
        case In::Char:
            if (c == '\\' && next != '\n') {
                code[i] = code[i + 1] = ' ';
                i++;
                continue;
            }
            if (c == (in == In::String ? '"' : '\'')) {
                in = In::Code;
                continue;
            }
            break;
        default:
            if (c == '\n')
                in = In::Code;
            break;
        }
        if (c != '\n')
            code[i] = ' ';
    }
    return code;
}

// The words of code.
std::set<std::string> Words(const std::string& code) {
    std::set<std::string> words;
    for (size_t i = 0; i < code.size();) {
        if (!IsWordChar(code[i])) {
            i++;
            continue;
        }
        size_t end = i;
        while (end < code.size() && IsWordChar(code[end]))
            end++;
        words.insert(code.substr(i, end - i));
        i = end;
    }
    return words;
}

// The classes, structs, unions and namespaces a header's code defines or opens (not those it
// only declares, nor template parameters).
std::set<std::string> Scopes(const std::string& code) {
    std::set<std::string> scopes;
    std::istringstream in(code);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    for (size_t i = 0; i + 1 < tokens.size(); i++) {
        const std::string& t = tokens[i];
        if (t != "class" && t != "struct" && t != "union" && t != "namespace")
            continue;
        std::string name = tokens[i + 1];
        size_t end = 0;
        while (end < name.size() && IsWordChar(name[end]))
            end++;
        const std::string rest = name.substr(end);
        const std::string after = rest.empty() && i + 2 < tokens.size() ? tokens[i + 2] : rest;
        if (end > 0 && after.find_first_of(";>,=") != 0)
            scopes.insert(name.substr(0, end));
    }
    return scopes;
}

// The name a declaration's head ends with, split at "::", each part without a leading '~':
// "std::string KPlatform::systemName" gives {"KPlatform", "systemName"}.
std::vector<std::string> TrailingName(const std::string& head) {
    size_t start = head.size();
    while (start > 0 &&
           (IsWordChar(head[start - 1]) || head[start - 1] == ':' || head[start - 1] == '~'))
        start--;
    std::vector<std::string> parts;
    for (std::string name = head.substr(start); !name.empty();) {
        const size_t colons = name.find("::");
        parts.push_back(name.substr(0, colons));
        parts.back().erase(0, parts.back().find_first_not_of('~'));
        name = colons == std::string::npos ? "" : name.substr(colons + 2);
    }
    return parts;
}

// A member a source defines: {scope, name}; the scope "" is the global namespace.
using Definition = std::pair<std::string, std::string>;

// What a source defines at namespace level: "void A::f(" and "int A::count;" define {A, f} and
// {A, count}, "A::~A()" {A, A}, "A::B::f(" {A, B}; "int f(" defines {N, f} inside
// "namespace N {" and {"", f} outside any namespace (but a static function). Only lines that
// begin a statement at the left margin are read; an anonymous namespace defines nothing.
std::vector<Definition> Definitions(const std::string& code) {
    std::vector<Definition> found;
    int depth = 0; // open braces
    // For each namespace open, the depth inside it and its name ("" for an anonymous one).
    std::vector<std::pair<int, std::string>> namespaces;
    std::istringstream lines(code);
    for (std::string line; std::getline(lines, line);) {
        const int level = namespaces.empty() ? 0 : namespaces.back().first;
        if (depth == level && !line.empty() && IsWordChar(line[0])) {
            const size_t cut = line.find_first_of("(=;{");
            std::string head = line.substr(0, cut);
            head.erase(head.find_last_not_of(" \t") + 1);
            const std::vector<std::string> name = TrailingName(head);
            const bool function = cut != std::string::npos && line[cut] == '(';
            const bool typed = head.find(' ') != std::string::npos;
            if (head.rfind("namespace", 0) == 0) {
                if (line.find('{') != std::string::npos)
                    namespaces.push_back({depth + 1, name.size() == 1 && name[0] != "namespace"
                                                         ? name[0]
                                                         : std::string()});
            } else if (name.size() >= 2 && !name[0].empty() && !name[1].empty()) {
                found.push_back({name[0], name[1]});
            } else if (name.size() == 1 && !namespaces.empty() &&
                       !namespaces.back().second.empty() && typed) {
                found.push_back({namespaces.back().second, name[0]});
            } else if (name.size() == 1 && namespaces.empty() && typed && function &&
                       head.rfind("static ", 0) != 0) {
                found.push_back({"", name[0]});
            }
        }
        for (char c : line) {
            if (c == '{')
                depth++;
            if (c == '}' && !namespaces.empty() && namespaces.back().first == depth)
                namespaces.pop_back();
            if (c == '}')
                depth--;
        }
    }
    return found;
}

// Whether a header's code declares a definition's member: the header opens its scope and
// names the member, or, for a function of the global namespace, declares it.
bool Declares(const std::set<std::string>& scopes, const std::set<std::string>& words,
              const std::string& code, const Definition& definition) {
    const auto& [scope, member] = definition;
    if (!scope.empty())
        return scopes.count(scope) && words.count(member);
    return words.count(member) &&
           std::regex_search(code, std::regex("(^|[\\s*&])" + member + "\\s*\\("));
}

// The units of the files, by file name: each header with the sources that define its members
// (the source of its own name always does), every other source alone. A unit is named by its
// headers, joined by "+" when a source binds several; a lone source by its stem.
std::map<std::string, std::string> Units(const std::vector<SourceFile>& files) {
    std::vector<std::string> names;
    std::map<std::string, size_t> index;
    for (const SourceFile& f : files) {
        index[NameOf(f.path)] = names.size();
        names.push_back(NameOf(f.path));
    }
    std::vector<size_t> parent(names.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };

    struct Header {
        size_t at;
        std::string code;
        std::set<std::string> scopes;
        std::set<std::string> words;
    };
    std::vector<Header> headers;
    for (const SourceFile& f : files) {
        if (!IsHeader(f.path))
            continue;
        const std::string code = CodeOnly(f.text);
        headers.push_back({index[NameOf(f.path)], code, Scopes(code), Words(code)});
    }
    for (const SourceFile& f : files) {
        if (IsHeader(f.path))
            continue;
        const size_t source = index[NameOf(f.path)];
        if (auto own = index.find(StemOf(f.path) + ".h"); own != index.end())
            parent[root(source)] = root(own->second);
        for (const Definition& definition : Definitions(CodeOnly(f.text)))
            for (const Header& h : headers)
                if (Declares(h.scopes, h.words, h.code, definition))
                    parent[root(source)] = root(h.at);
    }

    std::map<size_t, std::string> unitName;
    for (size_t i = 0; i < names.size(); i++) {
        if (!IsHeader(names[i]))
            continue;
        std::string& name = unitName[root(i)];
        name += (name.empty() ? "" : "+") + StemOf(names[i]);
    }
    std::map<std::string, std::string> units;
    for (size_t i = 0; i < names.size(); i++) {
        auto named = unitName.find(root(i));
        units[names[i]] = named != unitName.end() ? named->second : StemOf(names[i]);
    }
    return units;
}

// The units of one ring, the first unit repeated at its end, or nothing when there is none.
// Includes of files that are not among the given ones (the system's, the libraries') are left
// out. Deterministic: units are visited by name.
std::vector<std::string> FindRing(const std::vector<SourceFile>& files) {
    const std::map<std::string, std::string> units = Units(files);
    std::map<std::string, std::set<std::string>> uses;
    for (const SourceFile& f : files) {
        const std::string& from = units.at(NameOf(f.path));
        uses[from];
        for (const std::string& name : QuotedIncludes(f.text))
            if (auto to = units.find(name); to != units.end() && to->second != from)
                uses[from].insert(to->second);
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
        {"a source that defines another header's members joins its unit",
         {{"Log.h", ""},
          {"Log.cpp", "#include \"Log.h\"\n#include \"Platform.h\"\n"},
          {"Platform.h", "class Platform {\npublic:\n    static const char* name();\n};\n"},
          {"PlatformCurrent.cpp",
           "#include \"Platform.h\"\n#include \"Sdl.h\"\n\nconst char* Platform::name() {\n"
           "    return Sdl::name();\n}\n"},
          {"Sdl.h", ""},
          {"Sdl.cpp", "#include \"Sdl.h\"\n#include \"Log.h\"\n"}},
         "Log -> Platform -> Sdl -> Log"},
        {"so does one that defines them inside their namespace",
         {{"Log.h", ""},
          {"Log.cpp", "#include \"Log.h\"\n#include \"Platform.h\"\n"},
          {"Platform.h", "namespace Platform {\nconst char* name();\n}\n"},
          {"PlatformCurrent.cpp",
           "#include \"Platform.h\"\n#include \"Sdl.h\"\n\nnamespace Platform {\n\n"
           "const char* name() {\n    return \"\";\n}\n\n} // namespace Platform\n"},
          {"Sdl.h", ""},
          {"Sdl.cpp", "#include \"Sdl.h\"\n#include \"Log.h\"\n"}},
         "Log -> Platform -> Sdl -> Log"},
        {"and one that defines a function another header declares",
         {{"Log.h", ""},
          {"Log.cpp", "#include \"Log.h\"\n#include \"Platform.h\"\n"},
          {"Platform.h", "const char* platformName();\n"},
          {"PlatformCurrent.cpp",
           "#include \"Platform.h\"\n#include \"Sdl.h\"\n\nconst char* platformName() {\n"
           "    return \"\";\n}\n"},
          {"Sdl.h", ""},
          {"Sdl.cpp", "#include \"Sdl.h\"\n#include \"Log.h\"\n"}},
         "Log -> Platform -> Sdl -> Log"},
        {"uses, calls, comments and texts define nothing",
         {{"Log.h", ""},
          {"Log.cpp", "#include \"Log.h\"\n#include \"Platform.h\"\n"},
          {"Platform.h", "struct Platform {\n    enum Kind { A };\n    static int count;\n"
                         "    static const char* name();\n};\n"},
          {"Helper.cpp",
           "#include \"Platform.h\"\n#include \"Sdl.h\"\n"
           "static const int kCount = Platform::count;\n"
           "void helper(Platform::Kind kind) {\n    Platform::name();\n}\n"
           "namespace {\nconst char* name() {\n    return nullptr;\n}\n} // namespace\n"
           "static const char* platformName() {\n    return nullptr;\n}\n"
           "// const char* Platform::name() {\n"
           "const char* text = \"const char* Platform::name() {\";\n"},
          {"Sdl.h", ""},
          {"Sdl.cpp", "#include \"Sdl.h\"\n#include \"Log.h\"\n"}},
         ""},
        {"a namespace spread over headers: the source joins the header of the member it defines",
         {{"Zada.h", "namespace Zada {\nvoid log(const char* text);\n}\n"},
          {"Zada.cpp", "#include \"Zada.h\"\n"},
          {"Windows.h", "class Window;\nnamespace Zada {\nWindow* createWindow();\n}\n"},
          {"WindowMaker.cpp", "#include \"Windows.h\"\n#include \"Window.h\"\n"
                              "Window* Zada::createWindow() {\n    return nullptr;\n}\n"},
          {"Window.h", ""},
          {"Window.cpp", "#include \"Window.h\"\n#include \"Zada.h\"\n"}},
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

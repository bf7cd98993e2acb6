/*
 * Turns table files into a sample data folder. A Plan reads every table's rows in order, checks
 * each one and records what it will write: a deferred renderer per file path, INI keys and locale
 * texts by path, sprites by model folder, and level layers by path. finish then packs the sprite
 * sheets, fills in the copies that wait on other tables, builds the entity list, completes the
 * levels and renders the INI and texts files. write runs every renderer and stores its bytes below
 * the output folder. The calls go addTable for each table, then finish once, then write; claim
 * keeps each path to one owner throughout.
 */
#include "SampleData.h"

#include "BitmapFont.h"
#include "IniWriter.h"
#include "JpegWriter.h"
#include "MerchantTable.h"
#include "MessagesWriter.h"
#include "OggWriter.h"
#include "ParticleWriter.h"
#include "Picture.h"
#include "PngWriter.h"
#include "SheetPacker.h"
#include "Table.h"
#include "Tone.h"
#include "WavWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Fixed paths below the output folder: sprite folders must start with modelsFolder, packed sheets
// go to sheetFolder, finish writes the entity list, and fillCopy reads the merchant prices from
// the INI kept for priceFile.
const std::string modelsFolder = "data/models/";
const std::string sheetFolder = "data/spritefonts/";
const std::string entityList = "data/entities/entities.dat";
const std::string priceFile = "data/missions/merchant.ini";

// Case-sensitive: "A.PNG" does not end with ".png", so such a path is refused where a suffix
// chooses the format.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The cast to unsigned char keeps std::tolower defined for bytes above 127, which a signed char
// would pass as negative.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Only bytes 32 to 126 pass; with a signed char any byte above 127 is negative and fails too. An
// empty string passes.
bool printable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 32 && c < 127; });
}

// Binary mode keeps the bytes exactly as stored; a file that cannot be opened becomes a TableError
// naming its path.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TableError("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stable serial number for an Ogg stream (FNV-1a of its path).
int serialOf(const std::string& path) {
    // The standard 32-bit FNV-1a offset basis and prime; the same path always gives the same
    // serial, so repeated runs write identical Ogg files.
    uint32_t h = 2166136261u;
    for (unsigned char c : path)
        h = (h ^ c) * 16777619u;
    // Dropping the top bit keeps the serial a non-negative int.
    return int(h & 0x7FFFFFFF);
}

// One picture in a model folder's sheet; ingameX and ingameY are copied unchanged into the IngameX
// and IngameY keys of the folder's _glyphs.ini.
struct Sprite {
    std::string name;
    PictureSpec pic;
    int ingameX = 0;
    int ingameY = 0;
};

// Collects everything the tables ask for before anything is drawn or written; every check raises a
// TableError that names the row, so a bad table fails before the output folder is touched.
class Plan {
public:
    // With nullSheets the glyph INI files are still written, but each names the sheet file NULL
    // and no sheet picture is made.
    Plan(bool nullSheets, std::string tablesDir)
        : nullSheets_(nullSheets), tablesDir_(std::move(tablesDir)) {}

    // Reads one table and hands each row to the method for its kind.
    void addTable(const std::string& path);
    // Lays out the sheets and the entity list and renders the INI and texts files.
    void finish();
    // Runs every recorded renderer; only this step draws pictures, synthesizes sounds or reads
    // copy sources.
    void write(const std::string& outDir) const;

private:
    // File paths have exactly one writer; Ini, Texts and Level paths may be added to by several
    // rows, provided every claim on the path uses the same kind.
    enum class Kind { File, Ini, Texts, Level };

    void claim(const std::string& where, const std::string& path, Kind kind);
    void checkPath(const TableRow& row, const std::string& path) const;
    void setIni(const std::string& where, const std::string& path, const std::string& section,
                const std::string& key, const std::string& value);

    void picture(const TableRow& row, const Palette& palette);
    void sprite(const TableRow& row, const Palette& palette);
    void animation(const TableRow& row, const Palette& palette);
    // Adds a sprite to a model folder's sheet; a name may stand once per folder.
    void addSprite(const TableRow& row, const std::string& folder, const Sprite& sprite);
    // A model folder below data/models/.
    void checkModelFolder(const TableRow& row, const std::string& folder) const;
    void ini(const TableRow& row);
    void proto(const TableRow& row);
    void text(const TableRow& row);
    void sound(const TableRow& row);
    void copy(const TableRow& row);
    // A copy whose sources take its row's values, once every table is read.
    void fillCopy(const TableRow& row, const std::vector<std::string>& sources);
    void blockmap(const TableRow& row);
    void particle(const TableRow& row);
    void effect(const TableRow& row);
    void frames(const TableRow& row, const Palette& palette);
    void level(const TableRow& row);
    // A model folder's sheet and its "_glyphs.ini".
    void addSheet(const std::string& folder, const std::vector<Sprite>& sprites);

    bool nullSheets_;
    std::string tablesDir_; // relative copy sources and particle descriptions lie below it
    // Counts the sections written so far into each effect file, which numbers the next section:
    // the first is 0000, the second 0001.
    std::map<std::string, int> effectSections_;                 // by effect file: sections so far
    std::map<std::string, std::vector<std::string>> levels_;    // by level file: its layers' text
    // Filled while reading and in finish; the functions run only in write.
    std::map<std::string, std::function<std::string()>> files_; // by path: the file's bytes
    // Copy rows with named values, kept with their resolved sources until finish.
    std::vector<std::pair<TableRow, std::vector<std::string>>> filledCopies_; // rows, sources
    // By path: the keys of every INI file, turned into text only at the end of finish.
    std::map<std::string, Sections> inis_;
    std::map<std::string, Sections> texts_;             // by path: the texts of each locale
    std::map<std::string, std::vector<Sprite>> sheets_; // by model folder
    // The first row that put a sprite into a folder; addSheet reports its errors under that row.
    std::map<std::string, std::string> sheetWhere_;     // row of a folder's first sprite
    std::vector<std::string> prototypes_;               // ".ent" paths below data/
    // By path: the kind of its first claim.
    std::map<std::string, Kind> owners_;
    // Maps each path, and every folder prefix of it, in small letters to the spelling first seen.
    std::map<std::string, std::string> caseless_; // every path and folder by small letters
};

void Plan::claim(const std::string& where, const std::string& path, Kind kind) {
    // emplace leaves an existing entry unchanged, so it still holds the first claim's kind.
    auto [it, fresh] = owners_.emplace(path, kind);
    // A repeated File claim always fails; a repeated Ini, Texts or Level claim fails only when the
    // kinds differ, so two ini rows may share one file, and so may an ini row and a proto row.
    if (!fresh && (kind == Kind::File || it->second != kind))
        throw TableError(where + ": " + path + " is already written by another row");
    // The game finds its files whatever their letter case, so no two may differ in case only.
    for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        auto [known, added] = caseless_.emplace(lower(part), part);
        if (!added && known->second != part)
            throw TableError(where + ": " + part + " differs from " + known->second +
                             " in letter case only");
        // substr with npos has just taken the whole path, so the walk is done.
        if (end == std::string::npos)
            break;
    }
}

void Plan::checkPath(const TableRow& row, const std::string& path) const {
    // Prefix tests: rfind from position 0 matches only at the start.
    bool rooted = path.rfind("data/", 0) == 0 || path.rfind("splash/", 0) == 0;
    bool clean = printable(path) && path.find('\\') == std::string::npos;
    std::stringstream parts(path);
    // An empty part catches "data//x"; "." and ".." parts are refused so that a path cannot leave
    // its folder.
    for (std::string part; clean && std::getline(parts, part, '/');)
        clean = !part.empty() && part != "." && part != "..";
    // getline yields no empty part after a trailing slash, hence the separate back() test; an
    // empty path is not rooted, so back() is never reached on it.
    if (!rooted || !clean || path.back() == '/')
        throw row.error("bad path '" + path + "' (a file below data/ or splash/)");
}

void Plan::setIni(const std::string& where, const std::string& path, const std::string& section,
                  const std::string& key, const std::string& value) {
    // iniFault returns an empty string when the section, key and value may be written.
    std::string fault = iniFault(section, key, value);
    if (!fault.empty())
        throw TableError(where + ": " + path + ": " + fault);
    // set returns false for a key already in the section, so a key given twice fails even when two
    // rows or two tables set it.
    if (!inis_[path].set(section, key, value))
        throw TableError(where + ": " + path + ": [" + section + "] " + key + " is set twice");
}

void Plan::addTable(const std::string& path) {
    // Each table starts with no colours, and a palette row colours only the rows after it.
    Palette palette;
    for (const TableRow& row : readTable(path)) {
        if (row.kind == "palette")
            addColours(row, palette);
        else if (row.kind == "picture")
            picture(row, palette);
        else if (row.kind == "sprite")
            sprite(row, palette);
        else if (row.kind == "animation")
            animation(row, palette);
        else if (row.kind == "ini")
            ini(row);
        else if (row.kind == "proto")
            proto(row);
        else if (row.kind == "text")
            text(row);
        else if (row.kind == "sound")
            sound(row);
        else if (row.kind == "copy")
            copy(row);
        else if (row.kind == "blockmap")
            blockmap(row);
        else if (row.kind == "particle")
            particle(row);
        else if (row.kind == "effect")
            effect(row);
        else if (row.kind == "frames")
            frames(row, palette);
        else if (row.kind == "level")
            level(row);
        else
            throw row.error("unknown row kind '" + row.kind + "'");
    }
}

void Plan::picture(const TableRow& row, const Palette& palette) {
    row.expectArgs(1);
    row.allowNamed(pictureFields);
    const std::string& path = row.arg(0, "path");
    // The path is checked before the format, so a bad path is reported first.
    checkPath(row, path);
    bool jpeg = endsWith(path, ".jpg");
    if (!jpeg && !endsWith(path, ".png"))
        throw row.error("a picture is a .jpg or a .png file");
    PictureSpec pic = parsePicture(row, palette);
    claim(row.where, path, Kind::File);
    // pic and jpeg are captured by value; drawing and encoding wait until write.
    files_[path] = [pic, jpeg] {
        Image image = drawPicture(pic);
        return jpeg ? encodeJpeg(image) : encodePng(image);
    };
}

void Plan::sprite(const TableRow& row, const Palette& palette) {
    row.expectArgs(2);
    // A sprite row takes every picture field plus ingame.
    std::vector<std::string> fields = pictureFields;
    fields.push_back("ingame");
    row.allowNamed(fields);
    const std::string& folder = row.arg(0, "model folder");
    checkModelFolder(row, folder);
    Sprite sprite;
    sprite.name = row.arg(1, "sprite name");
    sprite.pic = parsePicture(row, palette);
    if (row.has("ingame")) {
        std::string at = row.get("ingame");
        // The text before the first comma is X and everything after it is Y.
        size_t comma = at.find(',');
        if (comma == std::string::npos)
            throw row.error("ingame is written X,Y");
        sprite.ingameX = parseInt(row, at.substr(0, comma), -4096, 4096, "ingame x");
        sprite.ingameY = parseInt(row, at.substr(comma + 1), -4096, 4096, "ingame y");
    }
    // addSprite keeps the sprite for finish, where its sheet and INI entries are made.
    addSprite(row, folder, sprite);
}

void Plan::checkModelFolder(const TableRow& row, const std::string& folder) const {
    // A folder below data/models/ is also a checked path; "data/models/" itself fails for its
    // trailing slash.
    checkPath(row, folder);
    if (folder.rfind(modelsFolder, 0) != 0)
        throw row.error("a sprite's folder lies below " + modelsFolder);
}

void Plan::addSprite(const TableRow& row, const std::string& folder, const Sprite& sprite) {
    // The sprite's name is tried as a section of the glyph INI, so a name that could not be
    // written there is refused now rather than in finish.
    std::string fault = iniFault(sprite.name, "SpriteFontFile", "");
    if (!fault.empty())
        throw row.error(fault);
    std::vector<Sprite>& sprites = sheets_[folder];
    // A linear scan; names must be unique within the folder only, so two folders may hold sprites
    // of the same name.
    for (const Sprite& s : sprites)
        if (s.name == sprite.name)
            throw row.error("sprite '" + sprite.name + "' is already in " + folder);
    // emplace keeps the first row's place; later sprites of the folder do not replace it.
    sheetWhere_.emplace(folder, row.where);
    sprites.push_back(sprite);
}

void Plan::frames(const TableRow& row, const Palette& palette) {
    row.expectArgs(2);
    row.allowNamed(pictureFields);
    const std::string& folder = row.arg(0, "model folder");
    checkModelFolder(row, folder);
    // At most 9999 frames, so %04d never needs more than four digits.
    int count = parseInt(row, row.arg(1, "frame count"), 1, 9999, "frame count");
    PictureSpec pic = parsePicture(row, palette);
    // One sprite per frame, all the same picture: a count of 3 makes 0000, 0001 and 0002, labelled
    // 0, 1 and 2 unless the row gives a label.
    for (int n = 0; n < count; n++) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d", n);
        Sprite sprite;
        sprite.name = name;
        sprite.pic = pic;
        if (!row.has("label"))
            sprite.pic.label = std::to_string(n);
        addSprite(row, folder, sprite);
    }
}

void Plan::animation(const TableRow& row, const Palette& palette) {
    row.expectArgs(3);
    // Only these named fields; the picture comes from parseFigure, not from the picture fields.
    row.allowNamed({"frames", "size", "pivot", "fill", "outline"});
    const std::string& folder = row.arg(0, "model folder");
    const std::string& model = row.arg(1, "model");
    const std::string& state = row.arg(2, "animation state");
    checkModelFolder(row, folder);
    int frames = parseInt(row, row.get("frames"), 1, 64, "frames");
    std::string pivot = row.get("pivot");
    size_t comma = pivot.find(',');
    if (comma == std::string::npos)
        throw row.error("pivot is written X,Y");
    // (0, 0) would mean that the animation does not exist.
    int pivotX = parseInt(row, pivot.substr(0, comma), 0, 4096, "pivot x");
    int pivotY = parseInt(row, pivot.substr(comma + 1), 0, 4096, "pivot y");
    // Zero on both axes is refused; zero on one axis alone passes.
    if (pivotX == 0 && pivotY == 0)
        throw row.error("a pivot of 0,0 marks a missing animation");
    // Both files are shared by every animation row of the folder, hence the Ini kind rather than
    // File.
    const std::string pivots = folder + "/_pivots.ini", counts = folder + "/_numframes.ini";
    claim(row.where, pivots, Kind::Ini);
    claim(row.where, counts, Kind::Ini);
    // Eight facings 45 degrees apart: model "hero", state "walk" and facing 3 give the sprite
    // "hero_walk_135".
    for (int facing = 0; facing < 8; facing++) {
        char angle[8];
        std::snprintf(angle, sizeof angle, "%03d", facing * 45);
        Sprite sprite;
        sprite.name = model + "_" + state + "_" + angle;
        sprite.pic = parseFigure(row, palette, frames, facing);
        addSprite(row, folder, sprite);
        // Repeating a model and state in one folder fails in addSprite before these keys are set
        // twice.
        setIni(row.where, pivots, "Pivots", "Pivot_" + sprite.name + "_X", std::to_string(pivotX));
        setIni(row.where, pivots, "Pivots", "Pivot_" + sprite.name + "_Y", std::to_string(pivotY));
        setIni(row.where, counts, "NumFrames", sprite.name, std::to_string(frames));
    }
}

void Plan::ini(const TableRow& row) {
    row.expectArgs(1);
    const std::string& path = row.arg(0, "path");
    checkPath(row, path);
    // An ini row with no values would claim a file and add nothing to it.
    if (row.named.empty())
        throw row.error("an ini row sets at least one Section.Key=Value");
    claim(row.where, path, Kind::Ini);
    for (auto& [name, value] : row.named) {
        // Splits at the first dot: "Game.Start.X" is section "Game", key "Start.X".
        size_t dot = name.find('.');
        if (dot == std::string::npos)
            throw row.error("'" + name + "' is not written Section.Key");
        setIni(row.where, path, name.substr(0, dot), name.substr(dot + 1), value);
    }
}

void Plan::proto(const TableRow& row) {
    row.expectArgs(2);
    const std::string& path = row.arg(0, "path");
    const std::string& className = row.arg(1, "class");
    checkPath(row, path);
    if (path.rfind("data/", 0) != 0 || !endsWith(path, ".ent"))
        throw row.error("a prototype is a .ent file below data/");
    // Claimed as Ini, so ini rows may add sections to the same prototype file.
    claim(row.where, path, Kind::Ini);
    // Set before the named values, so a named Base.Class is reported as set twice.
    setIni(row.where, path, "Base", "Class", className);
    for (auto& [name, value] : row.named) {
        size_t dot = name.find('.');
        if (dot == std::string::npos)
            throw row.error("'" + name + "' is not written Section.Key");
        setIni(row.where, path, name.substr(0, dot), name.substr(dot + 1), value);
    }
    // Stored without its leading "data/"; the order of the rows is the order of the entity list.
    prototypes_.push_back(path.substr(5));
}

void Plan::text(const TableRow& row) {
    row.expectArgs(4);
    row.allowNamed({});
    const std::string& path = row.arg(0, "path");
    const std::string& locale = row.arg(1, "locale");
    const std::string& id = row.arg(2, "text id");
    const std::string& text = row.arg(3, "text");
    checkPath(row, path);
    if (!endsWith(path, ".xml"))
        throw row.error("a texts file is an .xml file");
    // A locale is a letter or underscore followed by letters, digits and underscores, such as
    // "en_GB".
    bool name = !locale.empty() && !std::isdigit((unsigned char)locale[0]) &&
                std::all_of(locale.begin(), locale.end(),
                            [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!name)
        throw row.error("bad locale '" + locale + "'");
    if (id.empty() || !printable(id) || !printable(text))
        throw row.error("text ids and texts are printable ASCII");
    // Many text rows share one file, one section per locale.
    claim(row.where, path, Kind::Texts);
    if (!texts_[path].set(locale, id, text))
        throw row.error("text '" + id + "' of " + locale + " is given twice");
}

void Plan::sound(const TableRow& row) {
    row.expectArgs(1);
    row.allowNamed({"notes", "ms", "volume"});
    const std::string& path = row.arg(0, "path");
    checkPath(row, path);
    bool ogg = endsWith(path, ".ogg");
    if (!ogg && !endsWith(path, ".wav"))
        throw row.error("a sound is a .wav or an .ogg file");
    std::vector<int> notes;
    std::stringstream list(row.get("notes"));
    // Each comma-separated note is a frequency of 0 to 10000; an empty notes field gives no notes
    // and is refused below.
    for (std::string note; std::getline(list, note, ',');)
        notes.push_back(parseInt(row, note, 0, 10000, "note"));
    if (notes.empty() || notes.size() > 64)
        throw row.error("a sound has 1 to 64 notes=HZ,HZ,...");
    if (!row.has("ms"))
        throw row.error("a sound needs ms=N, the length of each note");
    int ms = parseInt(row, row.get("ms"), 10, 10000, "ms");
    // The volume is 50 when the row gives none.
    int volume = parseInt(row, row.get("volume", "50"), 1, 100, "volume");
    claim(row.where, path, Kind::File);
    // Derived from the path so the Ogg output is the same on every run.
    int serial = serialOf(path);
    files_[path] = [notes, ms, volume, ogg, serial] {
        std::vector<int16_t> samples = synthesize(notes, ms, volume);
        return ogg ? encodeOgg(samples, toneRate, serial) : encodeWav(samples, toneRate);
    };
}

// A file made of one source file, or of several one after the other (a mission script after
// the part the campaign's missions share); with values, those filled in once every table is
// read (a value may stand for what other tables write).
void Plan::copy(const TableRow& row) {
    const std::string& path = row.arg(0, "path");
    row.arg(1, "source file");
    std::vector<std::string> sources;
    // Every argument after the path is a source, in order; a relative source is taken below the
    // tables folder, and each must exist now although its bytes are read only later.
    for (size_t i = 1; i < row.args.size(); i++) {
        fs::path given = row.args[i];
        sources.push_back((given.is_relative() ? fs::path(tablesDir_) / given : given).string());
        if (!fs::is_regular_file(sources.back()))
            throw row.error("source file " + sources.back() + " does not exist");
    }
    checkPath(row, path);
    claim(row.where, path, Kind::File);
    // With named values the bytes wait for finish, when a merchant:N value can use prices any
    // table set.
    if (!row.named.empty()) {
        filledCopies_.emplace_back(row, sources);
        return;
    }
    // The sources are concatenated with nothing between them.
    files_[path] = [sources] {
        std::string bytes;
        for (const std::string& source : sources)
            bytes += readFile(source);
        return bytes;
    };
}

void Plan::blockmap(const TableRow& row) {
    // The map is 40 columns by 30 rows, one '0' or '1' character per cell, row by row, with no
    // separators: 1200 characters.
    constexpr int columns = 40, rows = 30;
    row.expectArgs(1);
    row.allowNamed({"blocked", "cells"});
    const std::string& path = row.arg(0, "path");
    checkPath(row, path);
    if (!endsWith(path, ".dat"))
        throw row.error("a block map is a .dat file");
    // "N" or "N-M": one number or a range of them, each below count.
    auto span = [&row](const std::string& text, int count, const std::string& what) {
        // Without a dash, substr takes the whole text and the range is the single number.
        size_t dash = text.find('-');
        const std::string last = "last " + what;
        // The first number lies in 0 to count-1 and the last in first to count-1, so a range never
        // runs backwards or off the grid.
        int from = parseInt(row, text.substr(0, dash), 0, count - 1, what.c_str());
        int to = dash == std::string::npos
                     ? from
                     : parseInt(row, text.substr(dash + 1), from, count - 1, last.c_str());
        return std::pair<int, int>{from, to};
    };
    std::string cells(size_t(columns * rows), '0');
    std::stringstream ranges(row.get("blocked"));
    // Blocked rows fill all 40 cells of each row in the range.
    for (std::string range; std::getline(ranges, range, ',');) {
        auto [from, to] = span(range, rows, "row");
        for (int r = from; r <= to; r++)
            cells.replace(size_t(r * columns), size_t(columns), size_t(columns), '1');
    }
    // Blocks of cells, each written COLUMNSxROWS ("12-14x25-27").
    std::stringstream blocks(row.get("cells"));
    // "12-14x25-27" sets columns 12 to 14 on rows 25 to 27: three cells starting at r * 40 + 12 on
    // each of those rows.
    for (std::string block; std::getline(blocks, block, ',');) {
        size_t x = block.find('x');
        if (x == std::string::npos)
            throw row.error("a block of cells is written COLUMNSxROWS, not '" + block + "'");
        auto [left, right] = span(block.substr(0, x), columns, "column");
        auto [top, bottom] = span(block.substr(x + 1), rows, "row");
        for (int r = top; r <= bottom; r++)
            cells.replace(size_t(r * columns + left), size_t(right - left + 1),
                          size_t(right - left + 1), '1');
    }
    // Claimed only once every field has parsed.
    claim(row.where, path, Kind::File);
    files_[path] = [cells] { return cells; };
}

// The bytes of an uncompressed 32-bit TGA picture, top row first, as hexadecimal digits.
std::string tgaHex(const Image& image) {
    std::string bytes(18, '\0');
    bytes[2] = 2; // true colour
    // Width and height are stored low byte first.
    bytes[12] = char(image.width() & 0xff);
    bytes[13] = char(image.width() >> 8);
    bytes[14] = char(image.height() & 0xff);
    bytes[15] = char(image.height() >> 8);
    // 32 bits per pixel.
    bytes[16] = 32;
    bytes[17] = 0x28; // top-left origin, eight alpha bits
    // Pixels go in the order blue, green, red, alpha.
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) {
            const Rgba& p = image.at(x, y);
            bytes += {char(p.b), char(p.g), char(p.r), char(p.a)};
        }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
        hex += {digits[c >> 4], digits[c & 15]};
    return hex;
}

// A square picture of text in the bitmap font, white at twice its size outlined in black, in
// the middle of a clear ground, as the hexadecimal bytes of a TGA picture (a particle's shape).
std::string glyphHex(const TableRow& row, const std::string& glyph) {
    if (glyph.empty() || !std::all_of(glyph.begin(), glyph.end(), BitmapFont::canDraw))
        throw row.error("the bitmap font cannot draw '" + glyph + "'");
    // Square, so that a particle's square quad does not stretch it; outlined in black, so that
    // the colour a particle gives it reads on any ground.
    const int w = BitmapFont::textWidth(glyph) * 2, h = BitmapFont::glyphHeight * 2;
    const int side = std::max(w, h) + 4;
    Image image(side, side);
    // The black copy is drawn at all nine one-pixel offsets and the white one over it, leaving a
    // one-pixel black rim.
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            BitmapFont::draw(image, (side - w) / 2 + dx, (side - h) / 2 + dy, 2, glyph,
                             Rgba{0, 0, 0, 255});
    BitmapFont::draw(image, (side - w) / 2, (side - h) / 2, 2, glyph, Rgba{255, 255, 255, 255});
    return tgaHex(image);
}

// The text with each ${NAME} replaced by what valueOf makes of the VALUE of the row's named
// field NAME; every name stands in the text, and no ${ is left.
std::string fillIn(const TableRow& row, std::string text,
                   const std::function<std::string(const std::string&)>& valueOf) {
    for (auto& [name, value] : row.named) {
        const std::string replacement = valueOf(value);
        const std::string key = "${" + name + "}";
        size_t at = text.find(key);
        if (at == std::string::npos)
            throw row.error("the text has no " + key);
        // The search resumes after the inserted text, so a replacement that contains its own key
        // is not replaced again.
        for (; at != std::string::npos; at = text.find(key, at + replacement.size()))
            text.replace(at, key.size(), replacement);
    }
    // Shows at most 12 characters from the first leftover "${".
    if (text.find("${") != std::string::npos)
        throw row.error("the text leaves " + text.substr(text.find("${"), 12) + " unset");
    return text;
}

void Plan::particle(const TableRow& row) {
    row.expectArgs(2);
    const std::string& path = row.arg(0, "path");
    const std::string& source = row.arg(1, "description");
    checkPath(row, path);
    if (!endsWith(path, ".pfx"))
        throw row.error("a particle file is a .pfx file");
    // The description lies below the tables folder, and its folder is passed on to
    // WriteParticleFile.
    fs::path description = fs::path(tablesDir_) / source;
    std::string text;
    std::vector<uint8_t> bytes;
    // A failed read is rethrown as the row's error so that the message names the row.
    try {
        text = readFile(description.string());
    } catch (const std::exception& e) {
        throw row.error(e.what());
    }
    // A value glyph:TEXT stands for a picture of TEXT.
    text = fillIn(row, text, [&row](const std::string& value) {
        return value.rfind("glyph:", 0) == 0 ? glyphHex(row, value.substr(6)) : value;
    });
    // The particle file is built now, so its errors appear while the table is read; write only
    // copies the bytes.
    try {
        bytes = WriteParticleFile(text, description.parent_path().string());
    } catch (const std::exception& e) {
        throw row.error(e.what());
    }
    claim(row.where, path, Kind::File);
    files_[path] = [bytes] { return std::string(bytes.begin(), bytes.end()); };
}

void Plan::effect(const TableRow& row) {
    row.expectArgs(3);
    row.allowNamed({"at", "end", "ctrl1", "ctrl2", "speed"});
    const std::string& folder = row.arg(0, "game folder");
    const std::string& type = row.arg(1, "effect type");
    const std::string& name = row.arg(2, "particle name");
    // The path is composed before the check, so the check covers the folder argument too.
    const std::string path = "data/minigame/" + folder + "/effect.ini";
    checkPath(row, path);
    const bool curve = type == "Spline" || type == "DynamicSpline";
    if (!curve && type != "Normal" && type != "Dynamic")
        throw row.error("an effect's type is Normal, Spline, Dynamic or DynamicSpline");
    if (!curve && (row.has("end") || row.has("ctrl1") || row.has("ctrl2") || row.has("speed")))
        throw row.error("only Spline and DynamicSpline effects have end, ctrl1, ctrl2 and speed");
    claim(row.where, path, Kind::Ini);
    char section[16];
    // Each effect row becomes a new numbered section of the shared file.
    std::snprintf(section, sizeof section, "%04d", effectSections_[path]++);
    auto set = [&](const char* key, const std::string& value) {
        setIni(row.where, path, section, key, value);
    };
    // A point X,Y as the two keys <key>X and <key>Y, or given names.
    auto point = [&](const char* field, const char* keyX, const char* keyY) {
        // A point that is not given is 0,0; each coordinate lies in -4096 to 4096.
        std::string at = row.get(field, "0,0");
        size_t comma = at.find(',');
        if (comma == std::string::npos)
            throw row.error(std::string(field) + " is written X,Y");
        set(keyX, std::to_string(parseInt(row, at.substr(0, comma), -4096, 4096, field)));
        set(keyY, std::to_string(parseInt(row, at.substr(comma + 1), -4096, 4096, field)));
    };
    set("Type", type);
    set("EffectName", name);
    point("at", "IngameX", "IngameY");
    // Normal and Dynamic effects carry only Type, EffectName and the start point.
    if (!curve)
        return;
    point("end", "IngameEndX", "IngameEndY");
    point("ctrl1", "CoefX1", "CoefY1");
    point("ctrl2", "CoefX2", "CoefY2");
    set("Speed", std::to_string(parseInt(row, row.get("speed", "0"), 0, 1000000, "speed")));
}

void Plan::level(const TableRow& row) {
    // A layer is 8 columns by 7 rows, and a level file holds 10 layers.
    constexpr int columns = 8, rows = 7, layers = 10;
    row.expectArgs(1 + rows);
    row.allowNamed({"skip", "offset"});
    const std::string& path = row.arg(0, "path");
    checkPath(row, path);
    if (!endsWith(path, ".dat"))
        throw row.error("a level is a .dat file");
    // Claimed as Level so that each level row adds one more layer to the same file, in row order.
    claim(row.where, path, Kind::Level);
    std::vector<std::string>& written = levels_[path];
    // Checked before this row's layer is added, so an eleventh row is refused.
    if (written.size() == layers)
        throw row.error("a level has " + std::to_string(layers) + " layers");
    const int skip = parseInt(row, row.get("skip", "0"), 0, 1, "skip");
    const std::string offset = row.get("offset", "0,0");
    const size_t comma = offset.find(',');
    if (comma == std::string::npos)
        throw row.error("offset is written X,Y");
    const int x = parseInt(row, offset.substr(0, comma), -1000, 1000, "offset x");
    const int y = parseInt(row, offset.substr(comma + 1), -1000, 1000, "offset y");
    // A layer starts with a "skip x y" line, then one line per row of cells.
    std::string text = std::to_string(skip) + " " + std::to_string(x) + " " + std::to_string(y);
    for (int r = 0; r < rows; r++) {
        const std::string& cells = row.arg(size_t(1 + r), "row of cells");
        if (cells.size() != size_t(columns))
            throw row.error("a row is " + std::to_string(columns) + " cells");
        text += "\n";
        for (char cell : cells) {
            // '.' empty, 1 to 9, A for 10.
            const int type = cell == '.'                  ? 0
                             : cell == 'A'                ? 10
                             : cell >= '1' && cell <= '9' ? cell - '0'
                                                          : -1;
            if (type < 0)
                throw row.error(std::string("bad cell '") + cell + "' (., 1 to 9 or A)");
            // A space goes before every cell except the first of its line.
            if (text.back() != '\n')
                text += ' ';
            text += std::to_string(type);
        }
    }
    written.push_back(text + "\n");
}

// Runs from finish, after every table is read; the sources are read here, so a file removed since
// the copy row was read fails here.
void Plan::fillCopy(const TableRow& row, const std::vector<std::string>& sources) {
    std::string text;
    for (const std::string& source : sources) {
        try {
            text += readFile(source);
        } catch (const std::exception& e) {
            throw row.error(e.what());
        }
    }
    // A value merchant:N stands for the prices merchant N charges by the price file; where the
    // tables asked for write none (a subset), by no file, which the game reads as every key 0.
    text = fillIn(row, text, [&](const std::string& value) {
        if (value.rfind("merchant:", 0) != 0)
            return value;
        // The merchant number lies in 1 to 5.
        const int number = parseInt(row, value.substr(9), 1, 5, "merchant number");
        auto prices = inis_.find(priceFile);
        // With no price file among the tables read, the table is made from an empty set of
        // sections.
        return merchantTable(prices == inis_.end() ? Sections() : prices->second, number, row);
    });
    // The path was claimed when the row was read, so the bytes are stored directly.
    files_[row.arg(0, "path")] = [text] { return text; };
}

void Plan::addSheet(const std::string& folder, const std::vector<Sprite>& sprites) {
    const std::string& where = sheetWhere_[folder];
    // The sheet is named after the folder below data/models/, slashes made underscores, in small
    // letters: "data/models/Town/Guards" gives "town_guards.png".
    std::string sheetName = folder.substr(modelsFolder.size());
    std::replace(sheetName.begin(), sheetName.end(), '/', '_');
    sheetName = lower(sheetName) + ".png";
    // Sizes are listed in sprite order, so layout.places[i] is the place of sprites[i].
    std::vector<std::pair<int, int>> sizes;
    for (const Sprite& s : sprites)
        sizes.emplace_back(s.pic.width, s.pic.height);
    SheetLayout layout = packSheet(sizes);

    std::string glyphs = folder + "/_glyphs.ini";
    // The folder's sprites all go into its _glyphs.ini, one section per sprite.
    claim(where, glyphs, Kind::Ini);
    for (size_t i = 0; i < sprites.size(); i++) {
        const Sprite& s = sprites[i];
        auto set = [&](const char* key, const std::string& value) {
            setIni(where, glyphs, s.name, key, value);
        };
        set("SpriteFontFile", nullSheets_ ? "NULL" : sheetName);
        set("PosX", std::to_string(layout.places[i].first));
        set("PosY", std::to_string(layout.places[i].second));
        set("Width", std::to_string(s.pic.width));
        set("Height", std::to_string(s.pic.height));
        set("IngameX", std::to_string(s.ingameX));
        set("IngameY", std::to_string(s.ingameY));
    }
    // The glyph INI above is written in either case; only the sheet picture is left out.
    if (nullSheets_)
        return;
    claim(where, sheetFolder + sheetName, Kind::File);
    // The sprites are drawn and blitted at their packed places only when write runs.
    files_[sheetFolder + sheetName] = [sprites, layout] {
        Image sheet(layout.width, layout.height);
        for (size_t i = 0; i < sprites.size(); i++)
            sheet.blit(drawPicture(sprites[i].pic), layout.places[i].first,
                       layout.places[i].second);
        return encodePng(sheet);
    };
}

void Plan::finish() {
    // The sheets and the entity list add INI keys, so they come before the INI files are rendered
    // at the end.
    for (auto& [folder, sprites] : sheets_)
        addSheet(folder, sprites);
    for (auto& [row, sources] : filledCopies_)
        fillCopy(row, sources);

    if (!prototypes_.empty()) {
        claim("prototypes", entityList, Kind::Ini);
        setIni("prototypes", entityList, "ent", "Num", std::to_string(prototypes_.size()));
        for (size_t i = 0; i < prototypes_.size(); i++) {
            char key[24];
            // Keys 00, 01 and so on; from the hundredth prototype the key has three digits.
            std::snprintf(key, sizeof key, "%02zu", i);
            setIni("prototypes", entityList, "ent", key, prototypes_[i]);
        }
    }

    // The layers a level leaves out are skipped and empty.
    for (auto& [path, layers] : levels_) {
        std::string empty = "1 0 0\n";
        for (int r = 0; r < 7; r++)
            empty += "0 0 0 0 0 0 0 0\n";
        std::string text;
        for (size_t i = 0; i < 10; i++)
            text += i < layers.size() ? layers[i] : empty;
        files_[path] = [text] { return text; };
    }
    // Rendered last, once every INI key, including the glyph and entity list keys, is set.
    for (auto& [path, ini] : inis_)
        files_[path] = [text = iniText(ini)] { return text; };
    for (auto& [path, texts] : texts_)
        files_[path] = [text = messagesText(texts)] { return text; };
}

void Plan::write(const std::string& outDir) const {
    for (auto& [path, render] : files_) {
        // encodePng returns an empty string when libpng fails, and a copy of empty sources is
        // empty too; both stop the run.
        std::string bytes = render();
        if (bytes.empty())
            throw TableError(path +
                             ": nothing to write (an encoder failed or the source is empty)");
        fs::path full = fs::path(outDir) / path;
        // Creates every folder the path needs below the output folder.
        fs::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // flush reports a failed write as well as a failed flush.
        if (!out.flush())
            throw TableError("cannot write " + full.string());
    }
}

} // namespace

std::string sampleDataTablesDir() {
    // The tables folder built into the program by the VELMARRA_DATAGEN_TABLES macro.
    return VELMARRA_DATAGEN_TABLES;
}

// Returns false with the message in error for any exception, including a tables folder that cannot
// be listed.
bool generateSampleData(const SampleDataOptions& options, std::string& error) {
    try {
        if (options.outDir.empty())
            throw TableError("no output folder given");
        // The game's tables lie in the folder; the tests' own subsets below it in "tests/",
        // made only when asked for by name.
        std::map<std::string, fs::path> tables;
        // Only the folder's own .tbl files, not those below tests/; each is keyed by its name
        // without the extension.
        for (const fs::directory_entry& e : fs::directory_iterator(options.tablesDir))
            if (e.path().extension() == ".tbl")
                tables.emplace(e.path().stem().string(), e.path());
        std::vector<fs::path> wanted;
        if (options.areas.empty()) {
            for (auto& [name, path] : tables)
                wanted.push_back(path);
        }
        // A named area is the main table of that name or, when there is none, a subset in tests/;
        // a name with a slash can only name a main table.
        for (const std::string& area : options.areas) {
            fs::path subset = fs::path(options.tablesDir) / "tests" / (area + ".tbl");
            if (tables.count(area))
                wanted.push_back(tables[area]);
            else if (area.find('/') == std::string::npos && fs::is_regular_file(subset))
                wanted.push_back(subset);
            else
                throw TableError("no table '" + area + ".tbl' in " + options.tablesDir);
        }
        // Sorting by path and dropping repeats reads a table named twice only once, and fixes the
        // order of the tables, which sets the order of the entity list and the numbering of effect
        // sections.
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

        Plan plan(options.nullSheets, options.tablesDir);
        for (const fs::path& table : wanted)
            plan.addTable(table.string());
        plan.finish();
        plan.write(options.outDir);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

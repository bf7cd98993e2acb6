/*
 * Reads a table file line by line into TableRows. splitLine breaks a line into blank-separated
 * fields, honouring quotes and escapes, and notes where the first unquoted '=' falls. readTable
 * then sorts the fields into the kind, positional args and named pairs. The row methods let each
 * row handler check its arity and allowed names, and every fault is thrown as a TableError that
 * begins with "table:line".
 */
#include "Table.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace {

struct Field {
    std::string text;
    // Measured in the field's unquoted text, so it indexes field.text directly.
    size_t equals = std::string::npos; // position of the first '=' outside quotes
};

std::vector<Field> splitLine(const std::string& line, const std::string& where) {
    std::vector<Field> fields;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            i++;
            continue;
        }
        Field field;
        bool quoted = false;
        // Inside quotes the field runs on across blanks; outside them a blank or tab ends it.
        for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')); i++) {
            char c = line[i];
            if (c == '"') {
                // Quote marks are dropped, so a"b c"d becomes the single field ab cd.
                quoted = !quoted;
            } else if (quoted && c == '\\' && i + 1 < line.size() &&
                       (line[i + 1] == '"' || line[i + 1] == '\\')) {
                field.text += line[++i];
            } else if (c == '\r' || (unsigned char)c < 32 || c == 127) {
                throw TableError(where + ": control character in the row");
            } else {
                // Only an unquoted '=' counts: in name="NEW GAME" the field is named with value
                // NEW GAME, while "a=b" stays positional.
                if (c == '=' && !quoted && field.equals == std::string::npos)
                    field.equals = field.text.size();
                field.text += c;
            }
        }
        if (quoted)
            throw TableError(where + ": unterminated quote");
        fields.push_back(std::move(field));
    }
    return fields;
}

} // namespace

const std::string& TableRow::arg(size_t i, const char* what) const {
    if (i >= args.size())
        throw error(std::string("'") + kind + "' row lacks its " + what);
    return args[i];
}

void TableRow::expectArgs(size_t count) const {
    if (args.size() > count)
        throw error("unexpected field '" + args[count] + "'");
}

std::string TableRow::get(const std::string& name, const std::string& fallback) const {
    // The first pair with the name wins; allowNamed is what catches repeats.
    for (auto& [key, value] : named)
        if (key == name)
            return value;
    return fallback;
}

bool TableRow::has(const std::string& name) const {
    return std::any_of(named.begin(), named.end(), [&](auto& n) { return n.first == name; });
}

void TableRow::allowNamed(const std::vector<std::string>& names) const {
    // Each key is checked against the list and against every earlier key, so both unknown and
    // repeated names are reported.
    for (size_t i = 0; i < named.size(); i++) {
        const std::string& key = named[i].first;
        if (std::find(names.begin(), names.end(), key) == names.end())
            throw error("unknown field '" + key + "'");
        for (size_t j = 0; j < i; j++)
            if (named[j].first == key)
                throw error("field '" + key + "' given twice");
    }
}

TableError TableRow::error(const std::string& message) const {
    return TableError(where + ": " + message);
}

std::vector<TableRow> readTable(const std::string& path) {
    // Binary mode keeps any '\r', so splitLine rejects it instead of passing it silently into a
    // field.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TableError(path + ": cannot be read");
    std::string name = std::filesystem::path(path).filename().string();
    std::vector<TableRow> rows;
    std::string line;
    // Skipped lines still count, so where names the line as it stands in the file.
    for (int number = 1; std::getline(in, line); number++) {
        size_t first = line.find_first_not_of(" \t");
        // Only a '#' as the first non-blank character starts a comment; a '#' later on is part of
        // a field.
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::string where = name + ":" + std::to_string(number);
        std::vector<Field> fields = splitLine(line, where);
        TableRow row;
        row.where = where;
        // The line has a non-blank character, so fields holds at least one entry; a lone "" gives
        // an empty kind.
        row.kind = fields[0].text;
        for (size_t i = 1; i < fields.size(); i++) {
            Field& f = fields[i];
            if (f.equals == std::string::npos) {
                // Positional fields must all come before the named ones.
                if (!row.named.empty())
                    throw row.error("positional field '" + f.text + "' after named fields");
                row.args.push_back(f.text);
            } else if (f.equals == 0) {
                throw row.error("field '" + f.text + "' has no name");
            } else {
                // A value may be empty, as in key=, which gives an empty string.
                row.named.emplace_back(f.text.substr(0, f.equals), f.text.substr(f.equals + 1));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int parseInt(const TableRow& row, const std::string& text, int low, int high, const char* what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading '-' but no '+' or blanks, the end check rejects trailing text
    // such as "12px", and overflow sets ec; "300" with high 255 is rejected.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < low ||
        value > high)
        throw row.error(std::string("bad ") + what + " '" + text + "' (a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high) + ")");
    return value;
}

#pragma once
// The generator's tables: text files of rows, one row a line. A row is a kind word followed by
// fields separated by blanks; a field written name=value is a named field, any other field is
// positional. Double quotes group blanks into a field ("NEW GAME"); inside them a backslash
// before a quote or a backslash stands for that character. Blank lines and lines starting with #
// are skipped.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A fault in a table or in what a table asks for; its text starts with "table:line: ".
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TableRow {
public:
    std::string where; // "sounds.tbl:12"
    std::string kind;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> named; // in the order written

    // The positional field i; a row that lacks it is rejected, naming what was expected.
    const std::string& arg(size_t i, const char* what) const;
    // Rejects positional fields beyond count.
    void expectArgs(size_t count) const;
    // The named field's value, or fallback when it is absent.
    std::string get(const std::string& name, const std::string& fallback = "") const;
    bool has(const std::string& name) const;
    // Rejects named fields other than those listed.
    void allowNamed(const std::vector<std::string>& names) const;
    // A TableError located at this row.
    TableError error(const std::string& message) const;
};

// Reads a whole table; rejects unterminated quotes and stray characters.
std::vector<TableRow> readTable(const std::string& path);

// Parses a whole decimal number in [low, high]; rejects anything else.
int parseInt(const TableRow& row, const std::string& text, int low, int high, const char* what);

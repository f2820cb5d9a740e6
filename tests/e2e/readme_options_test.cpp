// The README's table of shared options against the real program's help: the
// table has one row for every subcommand the program offers, and each cell
// says what `trellan SUBCOMMAND --help` lists, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run.h"

namespace {

using trellan_test::run_trellan;

// Strips blanks and tabs from both ends. A string of nothing else comes back empty through the
// early return, because substr with npos as its start would throw.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The cells of a Markdown table row "| a | b |".
std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::string t = trim(line);
    // An empty result means "not a table row", and read_readme_table uses that to find the table's
    // end. The size test comes first, so front and back are not called on an empty string and a
    // lone bar cannot count as both ends.
    if (t.size() < 2 || t.front() != '|' || t.back() != '|') return cells;
    // Dropping the outer bars keeps an empty cell from appearing in front: "| a | b |" becomes " a
    // | b " and splits into "a" and "b". A last cell written as "||" is lost, since getline yields
    // nothing after a final bar.
    t = t.substr(1, t.size() - 2);
    std::stringstream in(t);
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(trim(cell));
    return cells;
}

// Every `--name` in backticks of a cell.
std::set<std::string> long_options_in(const std::string& cell) {
    std::set<std::string> names;
    std::size_t pos = 0;
    // Backticks pair up from the left, and pos steps past the closing one so that it is not taken
    // for the next opening one. "`--a`, `-b`" gives just "--a".
    while ((pos = cell.find('`', pos)) != std::string::npos) {
        const std::size_t end = cell.find('`', pos + 1);
        if (end == std::string::npos) break;
        const std::string word = cell.substr(pos + 1, end - pos - 1);
        // The whole quoted word is kept, so a cell has to name the option without its argument:
        // help_options cuts "--output FILE" to "--output", and the two forms would not match.
        if (word.rfind("--", 0) == 0) names.insert(word);
        pos = end + 1;
    }
    return names;
}

std::string backticked(const std::string& cell) {
    if (cell.size() > 2 && cell.front() == '`' && cell.back() == '`') return cell.substr(1, cell.size() - 2);
    return cell;
}

// marks[i] in a row answers for shared[i], so both must keep the order of the header. Faults go
// into problems instead of being thrown, which lets TableIsReadable report them together.
struct OptionTable {
    std::vector<std::set<std::string>> shared;  // the options of each shared column
    struct Row {
        std::vector<std::string> marks;  // "yes" or "no", one per shared column
        std::set<std::string> own;       // the last column
    };
    std::map<std::string, Row> rows;  // by subcommand
    std::vector<std::string> problems;
};

// The table whose header row begins "| subcommand |": shared option columns,
// then a last column of the subcommand's own options.
OptionTable read_readme_table() {
    OptionTable table;
    std::ifstream in(std::string(TRELLAN_SOURCE_DIR) + "/README.md");
    if (!in) {
        table.problems.push_back("README.md not readable");
        return table;
    }
    std::string line;
    bool in_table = false;
    std::size_t columns = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = cells_of(line);
        if (!in_table) {
            // Three cells are the least that make sense: the name, one shared column and the last
            // column. This also keeps the iterator arithmetic on later rows within bounds.
            if (cells.size() >= 3 && cells.front() == "subcommand") {
                in_table = true;
                columns = cells.size();
                for (std::size_t i = 1; i + 1 < cells.size(); ++i) {
                    // The set is stored even when it is empty, because skipping it would shift the
                    // later columns against the marks of the rows.
                    table.shared.push_back(long_options_in(cells[i]));
                    if (table.shared.back().empty()) table.problems.push_back("header cell without option: " + cells[i]);
                }
            }
            continue;
        }
        // The first line that is not a row ends the table, so later tables in the README are not
        // read.
        if (cells.empty()) break;
        // An empty first cell passes this test too, so a row without a name is skipped along with
        // the rule.
        if (cells.front().find_first_not_of("-: ") == std::string::npos) continue;  // the rule under the header
        if (cells.size() != columns) {
            table.problems.push_back("row with " + std::to_string(cells.size()) + " cells: " + line);
            continue;
        }
        OptionTable::Row row;
        row.marks.assign(cells.begin() + 1, cells.end() - 1);
        row.own = long_options_in(cells.back());
        const std::string name = backticked(cells.front());
        // The duplicate is recorded as a problem, and then the later row replaces the earlier one
        // in the map.
        if (table.rows.count(name)) table.problems.push_back("second row for " + name);
        table.rows[name] = row;
    }
    if (!in_table) table.problems.push_back("no table with a header row beginning \"| subcommand |\"");
    return table;
}

// The subcommands of `trellan --help`: the choices in braces of its usage.
std::vector<std::string> built_subcommands() {
    const auto r = run_trellan({"--help"});
    std::vector<std::string> names;
    const std::size_t open = r.out.find('{');
    const std::size_t close = r.out.find('}', open);
    // An empty list stands for failure, which the caller asserts against. If no opening brace was
    // found, the search for the closing one started at npos and failed as well, so testing
    // afterwards is enough.
    if (r.status != 0 || open == std::string::npos || close == std::string::npos) return names;
    std::stringstream in(r.out.substr(open + 1, close - open - 1));
    std::string name;
    while (std::getline(in, name, ',')) names.push_back(name);
    return names;
}

// The long options of `trellan SUBCOMMAND --help`, from the lines of its
// option list ("  --output FILE, -o FILE   Write ..."), without --help.
std::set<std::string> help_options(const std::string& subcommand) {
    const auto r = run_trellan({subcommand, "--help"});
    std::set<std::string> names;
    if (r.status != 0) return names;
    std::stringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // Option lines have exactly two blanks before the dash. Description lines that are
        // indented further do not match.
        if (line.rfind("  -", 0) != 0) continue;
        // The invocation ends at the next double blank: "  --output FILE, -o FILE   Write" leaves
        // "--output FILE, -o FILE". When the description is on a later line, find gives npos, and
        // the count is still large enough to take the rest of the line.
        std::string invocation = line.substr(2, line.find("  ", 2) - 2);
        std::stringstream alts(invocation);
        std::string alt;
        while (std::getline(alts, alt, ',')) {
            alt = trim(alt);
            // Cuts the argument off: "--output FILE" becomes "--output". Short forms such as "-o"
            // then fail the prefix test below.
            alt = alt.substr(0, alt.find(' '));
            if (alt.rfind("--", 0) == 0 && alt != "--help") names.insert(alt);
        }
    }
    return names;
}

// A set iterates in sorted order, so equal sets give equal strings, and a failed comparison prints
// both lists in readable form.
std::string joined(const std::set<std::string>& s) {
    std::string out;
    for (const std::string& x : s) out += (out.empty() ? "" : " ") + x;
    return out;
}

TEST(ReadmeOptionTable, TableIsReadable) {
    const OptionTable table = read_readme_table();
    for (const std::string& p : table.problems) ADD_FAILURE() << p;
    EXPECT_FALSE(table.shared.empty());
}

// Compares in both directions: a subcommand without a row fails, and so does a row left behind for
// a subcommand that is gone.
TEST(ReadmeOptionTable, OneRowForEverySubcommandTheProgramOffers) {
    const OptionTable table = read_readme_table();
    const std::vector<std::string> built = built_subcommands();
    ASSERT_FALSE(built.empty()) << "trellan --help names no subcommand";
    for (const std::string& name : built)
        EXPECT_TRUE(table.rows.count(name)) << "README option table has no row for " << name;
    for (const auto& [name, row] : table.rows)
        EXPECT_TRUE(std::find(built.begin(), built.end(), name) != built.end())
            << "README option table has a row for " << name << ", which trellan does not offer";
}

TEST(ReadmeOptionTable, EveryCellSaysWhatTheHelpLists) {
    const OptionTable table = read_readme_table();
    std::set<std::string> all_shared;
    for (const auto& column : table.shared) all_shared.insert(column.begin(), column.end());
    for (const auto& [name, row] : table.rows) {
        const std::set<std::string> help = help_options(name);
        // Without this stop, a failed help run would look like a subcommand that lists no options,
        // and "no" marks would pass.
        ASSERT_FALSE(help.empty()) << "trellan " << name << " --help lists no option";
        for (std::size_t i = 0; i < table.shared.size() && i < row.marks.size(); ++i) {
            std::size_t present = 0;
            for (const std::string& o : table.shared[i]) present += help.count(o);
            // A column may group several options. With two in the column and one of them in the
            // help, present is 1 and the wanted mark is "some", so a cell saying "yes" or "no"
            // fails.
            const std::string want = present == 0 ? "no" : present == table.shared[i].size() ? "yes" : "some";
            EXPECT_EQ(row.marks[i], want) << "README row " << name << ", column " << joined(table.shared[i])
                                          << "; trellan " << name << " --help lists: " << joined(help);
        }
        std::set<std::string> own;
        // What the help lists beyond the shared columns has to be in the last column, so a new
        // option missing from the README fails here.
        for (const std::string& o : help)
            if (!all_shared.count(o)) own.insert(o);
        EXPECT_EQ(joined(row.own), joined(own)) << "README row " << name << ", last column (its own options)";
    }
}

}  // namespace

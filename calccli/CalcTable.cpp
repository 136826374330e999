/*
 * Turns the text of a calibration table into header cells and numbered rows, and reads that text
 * from disk. ParseTable cuts the text at newlines, takes the separator from the first line that is
 * not blank and splits that line and the later ones with it. Lines are cut before quotes are
 * looked at, so a quoted cell cannot contain a line break. Cells are copies, so the table does not
 * depend on the text afterwards.
 */
#include "calccli/CalcTable.h"

#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace {

// The separator that the header uses most; a comma when it uses none.
char DetectSeparator(std::string_view header) {
    char best = ',';
    size_t bestCount = 0;
    for (char candidate : {',', ';', '\t'}) {
        size_t count = 0;
        for (char c : header)
            count += c == candidate;
        // Strictly greater, so on a tie the earlier candidate stays: one semicolon and one tab
        // give the semicolon.
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

std::vector<std::string> SplitCells(std::string_view line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"' && cell.empty()) {
            // A quote opens a quoted cell only while the cell is empty; in 5"x it is an ordinary
            // character.
            quoted = true;
        } else if (c == separator) {
            cells.push_back(std::move(cell));
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no separator after it, so "a,b," gives a, b and an empty cell.
    cells.push_back(std::move(cell));
    return cells;
}

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

Table ParseTable(const std::string& text) {
    Table table;
    std::string_view rest(text);
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    int number = 0;
    bool haveHeader = false;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (Blank(line))
            continue;
        if (!haveHeader) {
            table.separator = DetectSeparator(line);
            table.header = SplitCells(line, table.separator);
            haveHeader = true;
        } else {
            table.lines.push_back({number, SplitCells(line, table.separator)});
        }
    }
    return table;
}

bool ReadTextFile(const QString& path, std::string& text, QString& error) {
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    // Checked before opening, since opening a named pipe can block until a writer appears.
    if (!info.isFile()) {
        error = QStringLiteral("%1: not a regular file").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

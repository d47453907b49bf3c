/*
 * Implements Summary, where each edit changes the Document and the live SummaryTable together and
 * then records an undo step from byte snapshots taken before and after. undoBytes packs the
 * factor, each room's label and absolute path, the kept lines and the count of done room edits
 * into length-prefixed strings. restore reads those fields back and stores the paths again for the
 * current file. Room edits also write project files, so step compares the restored count with
 * m_roomEditsDone to pick the stored RoomChange step to write back or forth. Paths are compared
 * through pathKey.
 */
#include "summary/summary.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "os/os.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>

namespace brumalo::summary {

namespace {

namespace fs = std::filesystem;

// A project file is a record and what an older program kept after it: a
// copy takes it whole, up to this size.
constexpr std::size_t kMaxRoomFileBytes = std::size_t{64} << 20;

// Makes the path absolute against the current directory and removes "." and ".." lexically,
// without reading the disk; if absolute() fails, the path is only normalized as given.
std::filesystem::path absoluteClean(std::string_view path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(os::pathFromUtf8(path), ec);
    if (ec)
        p = os::pathFromUtf8(path);
    // lexically_normal keeps a trailing separator ("/a/b/" stays "/a/b/"), hence the cut below; a
    // bare root such as "/" has no relative part and is kept.
    p = p.lexically_normal();
    // "folder/" names the folder itself.
    if (!p.has_filename() && p.has_relative_path())
        p = p.parent_path();
    return p;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // Example: "  1.2 \n" gives "1.2"; text made only of spaces returns empty at the check above.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The last part of a path as written, cut at any separator either system
// knows ("/", "\\", a drive's ":"); "" where the path ends in one.
std::string_view lastPart(std::string_view path) {
    // Example: "C:\rooms\Офис.rcf" gives "Офис.rcf", and "rooms/" gives "".
    const std::size_t cut = path.find_last_of("/\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// "Добавить 3 помещения": a verb and a count of rooms in its Russian form.
std::string roomsLabel(std::string_view verb, std::size_t n) {
    // Russian plural by the last two digits: 1, 21 and 101 take "помещение", 2–4 and 22–24 take
    // "помещения", and 0, 5–20 take "помещений"; n = 112 has ones 2 but tens 12, so it gets
    // "помещений".
    const std::size_t tens = n % 100, ones = n % 10;
    const char* noun = (ones == 1 && tens != 11)                              ? "помещение"
                       : (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) ? "помещения"
                                                                              : "помещений";
    return std::string(verb) + " " + std::to_string(n) + " " + noun;
}

// Each field is its size as four bytes, least significant first, then the bytes themselves, so
// "ab" becomes 02 00 00 00 'a' 'b'.
void putText(model::DocumentBytes& bytes, std::string_view text) {
    const auto n = static_cast<std::uint32_t>(text.size());
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<unsigned char>(n >> (8 * k)));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Reads what putText wrote; false past the end of the bytes.
struct TextReader {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
    bool next(std::string& text) {
        // The bound is checked by subtraction; at never passes bytes.size(), so the difference
        // cannot wrap.
        if (bytes.size() - at < 4)
            return false;
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k)
            n |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(k)]) << (8 * k);
        at += 4;
        if (bytes.size() - at < n)
            return false;
        text.assign(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
        return true;
    }
    // Counts are stored as decimal text, and the whole field must parse, so "12x" or an empty
    // field fails instead of reading as 12.
    bool count(std::size_t& n) {
        std::string text;
        if (!next(text))
            return false;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        return ec == std::errc() && end == text.data() + text.size();
    }
};

} // namespace

// The generic form uses "/", so spellings that differ only in separators or in "." and ".." parts
// give one key.
std::string pathKey(std::string_view path) {
    const std::u8string text = absoluteClean(path).generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string absolutePath(std::string_view path) {
    return os::utf8Of(absoluteClean(path).make_preferred());
}

// rerun creates m_table here; the other members dereference it without checking.
Summary::Summary(refdb::RefTables& tables, std::int16_t unitSystem) : m_tables(tables) {
    rerun(unitSystem);
}

std::vector<Problem> Summary::open(const std::string& path) {
    // Parsing comes before any member changes, so a throwing readSummaryFile leaves the summary as
    // it was.
    Parsed parsed = readSummaryFile(path);
    m_doc = std::move(parsed.document);
    m_file = {absolutePath(path), false};
    // The history and the room-edit steps describe the previous summary, so both go, together with
    // the done count.
    m_history.clear();
    m_roomEdits.clear();
    m_roomEditsDone = 0;
    rerun(m_table->unitSystem());
    return std::move(parsed.problems);
}

std::vector<Problem> Summary::recover(std::string_view text,
                                      const std::optional<std::string>& path) {
    Parsed parsed = parseSummary(text);
    m_doc = std::move(parsed.document);
    m_file = {path ? std::optional<std::string>(absolutePath(*path)) : std::nullopt, true};
    m_history.clear();
    m_roomEdits.clear();
    m_roomEditsDone = 0;
    m_history.markUnsaved();
    rerun(m_table->unitSystem());
    return std::move(parsed.problems);
}

void Summary::saveAs(const std::string& target) {
    const std::string path = absolutePath(target);
    // The changes go to a copy of the document, so a throwing write leaves m_doc and m_file
    // untouched.
    Document doc = m_doc;
    // Saved in another place (or first named): the rooms' paths are stored
    // relative to the new folder, from where they are now.
    if (!m_file.path || pathKey(*m_file.path) != pathKey(path))
        for (Room& room : doc.rooms)
            room.path = storedRoomPath(path, absoluteRoom(room));
    // The rooms above were resolved through absoluteRoom while m_file still held the old path;
    // m_file changes only after the write succeeds.
    writeSummaryFile(path, doc);
    m_doc = std::move(doc);
    m_file = {path, false};
    m_history.markSaved();
}

std::vector<std::string> Summary::add(const std::vector<std::string>& paths) {
    const model::DocumentBytes before = undoBytes();
    std::set<std::string> listed;
    // Inserting each new file's key into the same set also catches a file that is named twice
    // within paths.
    for (const Row& row : m_table->rows())
        listed.insert(pathKey(row.path));
    std::vector<std::string> skipped;
    for (const std::string& file : paths) {
        const std::string absolute = absolutePath(file);
        if (!listed.insert(pathKey(absolute)).second) {
            skipped.push_back(file);
            continue;
        }
        // The document keeps the path relative to the summary's folder once the summary has a
        // file, while the table row always holds the absolute path.
        Room room{defaultLabel(absolute), absolute};
        if (m_file.path)
            room.path = storedRoomPath(*m_file.path, absolute);
        m_doc.rooms.push_back(room);
        m_table->insertRow(m_table->rows().size(), {room.label, absolute});
    }
    // The label counts only the rooms actually added: 5 paths with 2 skipped give "Добавить 3
    // помещения".
    recordStep(before, roomsLabel("Добавить", paths.size() - skipped.size()));
    return skipped;
}

void Summary::remove(std::vector<std::size_t> rows) {
    // The rows are sorted and deduplicated, then removed from the highest down, so each erase
    // leaves the lower indices pointing at their rooms.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const model::DocumentBytes before = undoBytes();
    std::size_t removed = 0;
    std::string label;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it >= m_doc.rooms.size())
            continue;
        label = m_doc.rooms[*it].label;
        m_doc.rooms.erase(m_doc.rooms.begin() + static_cast<std::ptrdiff_t>(*it));
        m_table->removeRow(*it);
        ++removed;
    }
    // With exactly one room removed, label holds that room's name, because it is overwritten on
    // each removal.
    recordStep(before,
               removed == 1 ? "Удалить помещение «" + label + "»" : roomsLabel("Удалить", removed));
}

std::optional<std::size_t> Summary::move(std::size_t row, int step) {
    const std::size_t count = m_doc.rooms.size();
    // The room moves one place whatever the size of step; the first row up or the last row down
    // returns none and records no step.
    if (step == 0 || row >= count || (step < 0 && row == 0) || (step > 0 && row + 1 >= count))
        return std::nullopt;
    const std::size_t to = step < 0 ? row - 1 : row + 1;
    const model::DocumentBytes before = undoBytes();
    std::swap(m_doc.rooms[row], m_doc.rooms[to]);
    m_table->moveRow(row, to);
    // After the swap the moved room sits at to, so its label names the step.
    recordStep(before, "Переместить «" + m_doc.rooms[to].label + "»");
    return to;
}

void Summary::relabel(std::size_t row, std::string label) {
    if (row >= m_doc.rooms.size())
        return;
    const model::DocumentBytes before = undoBytes();
    // The old label is copied before the assignment because the step is named with it.
    const std::string old = m_doc.rooms[row].label;
    m_doc.rooms[row].label = label;
    m_table->setLabel(row, std::move(label));
    recordStep(before, "Переименовать «" + old + "»");
}

std::size_t Summary::duplicate(std::size_t row) {
    if (row >= m_doc.rooms.size())
        throw InternalError("no row to duplicate");
    // The copy is placed beside the room's file: for "/r/Офис.rcf" the loop tries "/r/Офис
    // (копия).rcf", then "/r/Офис (копия 2).rcf", and so on.
    const std::string original = absoluteRoom(m_doc.rooms[row]);
    const fs::path from = os::pathFromUtf8(original);
    const std::string stem = os::utf8Of(from.stem());
    const std::string extension = os::utf8Of(from.extension());
    std::string copy;
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? " (копия)" : " (копия " + std::to_string(n) + ")";
        copy = os::utf8Of(from.parent_path() / os::pathFromUtf8(stem + suffix + extension));
        // A name is taken only when exists reports no file and no error; after an error the next
        // number is tried.
        if (!fs::exists(os::pathFromUtf8(copy), ec) && !ec)
            break;
    }
    // The file is copied before the snapshot and before any document change, so a throw here
    // leaves the summary unchanged.
    model::writeWholeFile(copy, model::readWholeFile(original, kMaxRoomFileBytes));

    const model::DocumentBytes before = undoBytes();
    const std::string label = m_doc.rooms[row].label;
    Room room{label + " (копия)", copy};
    if (m_file.path)
        room.path = storedRoomPath(*m_file.path, copy);
    m_doc.rooms.insert(m_doc.rooms.begin() + static_cast<std::ptrdiff_t>(row) + 1, room);
    m_table->insertRow(row + 1, {room.label, copy});
    recordStep(before, "Дублировать «" + label + "»");
    return row + 1;
}

FactorEdit Summary::setFactorText(std::string_view typed) {
    // The text is normalized before the comparison, so " 1,5" matches a stored "1.5" and records
    // no step.
    std::string text(trimmed(typed));
    std::replace(text.begin(), text.end(), ',', '.');
    if (text == m_doc.factorText)
        return {};
    if (std::string problem = factorProblem(text); !problem.empty())
        return {false, std::move(problem)};
    const model::DocumentBytes before = undoBytes();
    m_doc.factorText = std::move(text);
    m_table->setFactor(m_doc.factor());
    recordStep(before, "Коэффициент одновременности");
    return {true, {}};
}

void Summary::rerun(std::int16_t unitSystem) {
    // The new table is built and filled completely before it replaces m_table.
    auto table = std::make_shared<SummaryTable>(m_tables, unitSystem);
    table->fill(roomRefs(), m_doc.factor());
    m_table = std::move(table);
}

bool Summary::roomsChanged(const std::set<std::string>& paths) {
    std::set<std::string> keys;
    std::set<std::string_view> names;
    for (const std::string& p : paths)
        names.insert(lastPart(*keys.insert(pathKey(p)).first));
    bool any = false;
    for (std::size_t k = 0; k < m_table->rows().size(); ++k) {
        const std::string& path = m_table->rows()[k].path;
        // Only a row whose file has the name of a changed one can be it (the
        // comparison of whole paths, absolute and normal, costs far more); a
        // path that ends in a separator, "." or ".." is always compared whole.
        const std::string_view name = lastPart(path);
        // Example: a changed "/p/Офис.rcf" puts "Офис.rcf" in names, so a row "/q/Склад.rcf" is
        // skipped without computing its key, while "/q/Офис.rcf" is compared in full.
        if (!name.empty() && name != "." && name != ".." && !names.contains(name))
            continue;
        if (keys.contains(pathKey(path))) {
            m_table->updateRow(k);
            any = true;
        }
    }
    return any;
}

// --- the history ------------------------------------------------------------

model::DocumentBytes Summary::undoBytes() const {
    // The paths are stored absolute, so the bytes do not depend on where the summary is saved; the
    // done count at the end tells step which room edits to write.
    model::DocumentBytes bytes;
    putText(bytes, m_doc.factorText);
    putText(bytes, std::to_string(m_doc.rooms.size()));
    for (const Room& room : m_doc.rooms) {
        putText(bytes, room.label);
        putText(bytes, absoluteRoom(room));
    }
    putText(bytes, std::to_string(m_doc.keptLines.size()));
    for (const std::string& line : m_doc.keptLines)
        putText(bytes, line);
    putText(bytes, std::to_string(m_roomEditsDone));
    return bytes;
}

std::optional<std::size_t> Summary::restore(std::span<const unsigned char> bytes) {
    // The bytes are the history's own, checked against its checksums: a
    // form that does not read leaves the summary as it is.
    TextReader in{bytes};
    Document doc;
    std::size_t rooms = 0, kept = 0, edits = 0;
    // Nothing is assigned to m_doc until every field has been read, so a short or malformed buffer
    // returns none and the summary stays intact.
    if (!in.next(doc.factorText) || !in.count(rooms))
        return std::nullopt;
    for (std::size_t k = 0; k < rooms; ++k) {
        Room room;
        if (!in.next(room.label) || !in.next(room.path))
            return std::nullopt;
        if (m_file.path)
            room.path = storedRoomPath(*m_file.path, room.path);
        doc.rooms.push_back(std::move(room));
    }
    if (!in.count(kept))
        return std::nullopt;
    doc.keptLines.resize(kept);
    for (std::string& line : doc.keptLines)
        if (!in.next(line))
            return std::nullopt;
    // A count above the number of recorded room-edit steps cannot name a step, so it is refused.
    if (!in.count(edits) || edits > m_roomEdits.size())
        return std::nullopt;
    m_doc = std::move(doc);
    return edits;
}

std::vector<std::string> Summary::editRooms(const std::vector<RoomChange>& changes,
                                            const std::string& label) {
    // The files are written before any snapshot; when none was written there is no step, and only
    // the failures are returned.
    ChangeResult result = writeChanges(changes);
    if (result.written.empty())
        return std::move(result.failed);
    const std::set<std::string> paths(result.written.begin(), result.written.end());
    std::vector<RoomChange> written;
    // Only the changes whose file was written are kept, so undo never writes back a file that this
    // step did not change.
    for (const RoomChange& change : changes)
        if (paths.contains(change.path))
            written.push_back(change);
    // The snapshot is taken before m_roomEditsDone grows, so undoing this step restores the old
    // count and makes step write this edit back.
    const model::DocumentBytes before = undoBytes();
    m_roomEdits.resize(m_roomEditsDone); // the steps that could have been redone go
    m_roomEdits.push_back(std::move(written));
    ++m_roomEditsDone;
    recordStep(before, label);
    (void)roomsChanged(paths);
    return std::move(result.failed);
}

void Summary::rewriteRooms(std::size_t step, bool back) {
    // Each file goes back (forth) only when it holds what the step left.
    std::vector<RoomChange> rewrite;
    for (const RoomChange& change : m_roomEdits.at(step)) {
        // For undo the records swap: turned.before is the record the step left, and turned.after
        // is the one to write; undoing a change from 10 to 12 checks that the file holds 12 and
        // writes 10.
        RoomChange turned = change;
        if (back)
            std::swap(turned.before, turned.after);
        try {
            // A file changed since the step is left as it is instead of overwritten, and its
            // message goes to stepProblems.
            if (!(model::readProjectFile(change.path) == turned.before)) {
                m_stepProblems.push_back(change.path +
                                         ": файл изменён после этой правки, оставлен как есть");
                continue;
            }
        } catch (const FileError& e) {
            m_stepProblems.push_back(e.what());
            continue;
        }
        rewrite.push_back(std::move(turned));
    }
    for (std::string& failure : writeChanges(rewrite).failed)
        m_stepProblems.push_back(std::move(failure));
}

void Summary::recordStep(const model::DocumentBytes& before, const std::string& label) {
    m_history.add(before, undoBytes(), label);
    m_file.dirty = !m_history.atSavedState();
}

bool Summary::undo() {
    return step(true);
}

bool Summary::redo() {
    return step(false);
}

bool Summary::step(bool back) {
    m_stepProblems.clear();
    // bytes starts as the current state; after an applied step it holds the state to restore.
    model::DocumentBytes bytes = undoBytes();
    if ((back ? m_history.undo(bytes) : m_history.redo(bytes)) != model::StepOutcome::Applied)
        return false;
    if (const auto edits = restore(bytes)) {
        // A step of room edits writes its files; the rooms run after.
        if (*edits < m_roomEditsDone)
            rewriteRooms(*edits, true);
        else if (*edits > m_roomEditsDone)
            rewriteRooms(m_roomEditsDone, false);
        m_roomEditsDone = *edits;
    }
    // The table is rebuilt after the files are written, so the rows read the files as they now
    // are.
    rerun(m_table->unitSystem());
    m_file.dirty = !m_history.atSavedState();
    return true;
}

void Summary::markUnsaved() {
    m_history.markUnsaved();
    m_file.dirty = true;
}

std::string Summary::absoluteRoom(const Room& room) const {
    if (!m_file.path)
        return room.path; // stored absolute while the summary has no name
    return resolveRoomPath(*m_file.path, room.path);
}

std::vector<RoomRef> Summary::roomRefs() const {
    std::vector<RoomRef> rooms;
    rooms.reserve(m_doc.rooms.size());
    for (const Room& room : m_doc.rooms)
        rooms.push_back({room.label, absoluteRoom(room)});
    return rooms;
}

} // namespace brumalo::summary

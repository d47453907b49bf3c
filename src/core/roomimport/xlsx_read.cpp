// The first sheet of an Excel workbook (.xlsx): a ZIP container read from
// memory with minizip (never through a path: the bytes were read by the
// program's own file functions), its XML parts with pugixml (which expands
// no external entities; no DTD is processed).

#include "roomimport/schedule_read.h"

#include "model/errors.h"

#include <pugixml.hpp>
#include <unzip.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace brumalo::roomimport {

namespace {

// The most cells (gaps included) a sheet may make: far more than any room
// schedule, far less than a sheet crafted to fill the memory.
constexpr std::size_t kCellLimit = 2'000'000;

// minizip's file functions over a buffer.
struct Buffer {
    std::span<const unsigned char> bytes;
    std::uint64_t pos = 0;
};

// The stream is the Buffer itself and the name is ignored, so the "" given to unzOpen2_64 is never
// used as a path.
voidpf ZCALLBACK openBuffer(voidpf opaque, const void*, int) {
    return opaque;
}
uLong ZCALLBACK readBuffer(voidpf, voidpf stream, void* buf, uLong size) {
    auto* b = static_cast<Buffer*>(stream);
    // A position at or past the end leaves nothing to read, so 0 bytes are returned.
    const std::uint64_t left = b->pos < b->bytes.size() ? b->bytes.size() - b->pos : 0;
    const auto n = static_cast<uLong>(std::min<std::uint64_t>(left, size));
    if (n > 0)
        std::memcpy(buf, b->bytes.data() + b->pos, n);
    b->pos += n;
    return n;
}
// The archive is only read, so a write reports 0 bytes written.
uLong ZCALLBACK writeBuffer(voidpf, voidpf, const void*, uLong) {
    return 0;
}
ZPOS64_T ZCALLBACK tellBuffer(voidpf, voidpf stream) {
    return static_cast<Buffer*>(stream)->pos;
}
long ZCALLBACK seekBuffer(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* b = static_cast<Buffer*>(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = b->pos;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = b->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Checking offset alone first keeps base + offset from wrapping around. No position past the
    // end is allowed.
    if (offset > b->bytes.size() || base + offset > b->bytes.size())
        return -1;
    b->pos = base + offset;
    return 0;
}
int ZCALLBACK closeBuffer(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK errorBuffer(voidpf, voidpf) {
    return 0;
}

// Every damaged part becomes a DataError with the same prefix and a closing period.
[[noreturn]] void damaged(const std::string& reason) {
    throw DataError("Файл Excel повреждён: " + reason + ".");
}

// The destructor closes the archive, so a copy would close it twice. With copying deleted, a Zip
// cannot be moved either, which matters because minizip holds a pointer to m_buffer.
class Zip {
public:
    explicit Zip(std::span<const unsigned char> bytes) : m_buffer{bytes} {
        zlib_filefunc64_def f{};
        f.zopen64_file = &openBuffer;
        f.zread_file = &readBuffer;
        f.zwrite_file = &writeBuffer;
        f.ztell64_file = &tellBuffer;
        f.zseek64_file = &seekBuffer;
        f.zclose_file = &closeBuffer;
        f.zerror_file = &errorBuffer;
        // minizip hands this pointer to openBuffer, which returns it as the stream the other
        // callbacks receive.
        f.opaque = &m_buffer;
        m_zip = unzOpen2_64("", &f);
        if (!m_zip)
            throw DataError("Файл не книга Excel (.xlsx): это не ZIP-архив.");
    }
    ~Zip() { unzClose(m_zip); }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    // The unpacked bytes of `name`; none when the archive lacks it.
    std::optional<std::string> part(const std::string& name) {
        // The 1 asks minizip for a case-sensitive match of the part name.
        if (unzLocateFile(m_zip, name.c_str(), 1) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            damaged("не читается часть " + name);
        // The size the archive declares is checked before reserve, so the reservation never
        // exceeds the limit.
        if (info.uncompressed_size > kXlsxPartLimit)
            damaged("часть " + name + " больше допустимого");
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            damaged("не открывается часть " + name);
        std::string out;
        out.reserve(static_cast<std::size_t>(info.uncompressed_size));
        char chunk[65536];
        int n = 0;
        // The loop stops when unzReadCurrentFile returns 0 at the end or a negative number on an
        // error; the error is checked after the close.
        while ((n = unzReadCurrentFile(m_zip, chunk, sizeof chunk)) > 0) {
            // The bytes actually unpacked are also checked, since the declared size may differ
            // from them.
            if (out.size() + static_cast<std::size_t>(n) > kXlsxPartLimit) {
                unzCloseCurrentFile(m_zip);
                damaged("часть " + name + " больше допустимого");
            }
            out.append(chunk, static_cast<std::size_t>(n));
        }
        // A wrong checksum is told by the close.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK || n < 0)
            damaged("часть " + name + " не распаковывается");
        return out;
    }

private:
    Buffer m_buffer;
    unzFile m_zip = nullptr;
};

// An element's name without its namespace prefix ("x:row" → "row").
std::string_view localName(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Returns the first element child with that local name, or a null node. pugixml gives null results
// for calls on a null node, so calls can be chained without checks.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name)
            return c;
    return {};
}

pugi::xml_document parse(const std::string& text, const std::string& name) {
    pugi::xml_document doc;
    // The default parse: no DTD handled, entities only the five predefined.
    const pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r)
        damaged("часть " + name + ": " + r.description());
    return doc;
}

// The text of `node`'s <t> elements, phonetic runs left out: a shared or
// inline string, plain or rich.
void collectText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        // Only <t> and <r> are taken, so phonetic runs and run properties add nothing. A run's own
        // <t> is reached through the recursion.
        const std::string_view n = localName(c);
        if (n == "t")
            out += c.text().get();
        else if (n == "r")
            collectText(c, out);
    }
}

// The part the workbook's first sheet is in: "xl/worksheets/sheet1.xml".
std::string firstSheetPart(Zip& zip) {
    const std::optional<std::string> workbook = zip.part("xl/workbook.xml");
    if (!workbook)
        throw DataError("Файл не книга Excel (.xlsx): в архиве нет xl/workbook.xml.");
    const pugi::xml_document book = parse(*workbook, "xl/workbook.xml");
    // The first <sheet> listed in <sheets> is the first sheet, whatever its name.
    const pugi::xml_node sheet = child(child(book.document_element(), "sheets"), "sheet");
    if (!sheet)
        damaged("в книге нет листов");
    std::string id;
    // The relationship attribute is matched by its ":id" ending with any prefix. If there are
    // several, the last one wins.
    for (const pugi::xml_attribute a : sheet.attributes()) {
        const std::string_view n = a.name();
        if (n.size() > 3 && n.ends_with(":id"))
            id = a.value();
    }
    const std::optional<std::string> rels = zip.part("xl/_rels/workbook.xml.rels");
    if (!rels)
        damaged("нет связей книги (xl/_rels/workbook.xml.rels)");
    const pugi::xml_document links = parse(*rels, "xl/_rels/workbook.xml.rels");
    for (pugi::xml_node r = links.document_element().first_child(); r; r = r.next_sibling()) {
        if (localName(r) != "Relationship" || id != r.attribute("Id").value())
            continue;
        const std::string target = r.attribute("Target").value();
        // An absolute target "/xl/worksheets/sheet1.xml" loses its slash; a relative
        // "worksheets/sheet1.xml" is taken from xl/.
        if (target.starts_with("/"))
            return target.substr(1);
        return "xl/" + target;
    }
    damaged("не найден первый лист книги");
}

std::vector<std::string> sharedStrings(Zip& zip) {
    std::vector<std::string> out;
    const std::optional<std::string> part = zip.part("xl/sharedStrings.xml");
    // A workbook without shared strings is accepted; a cell referring to one is then reported in
    // cellText.
    if (!part)
        return out;
    const pugi::xml_document doc = parse(*part, "xl/sharedStrings.xml");
    for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling()) {
        if (localName(si) != "si")
            continue;
        // Each <si> makes one entry, an empty one included, so indexes match the order that cells
        // refer to.
        collectText(si, out.emplace_back());
    }
    return out;
}

// The column (from 0) of a cell reference "B7"; none for a missing or bad one.
std::optional<std::size_t> columnOf(std::string_view ref) {
    std::size_t col = 0, letters = 0;
    // Only capital letters count: "B7" gives 2, so column 1; "AA1" gives 27, so column 26.
    while (letters < ref.size() && ref[letters] >= 'A' && ref[letters] <= 'Z') {
        col = col * 26 + static_cast<std::size_t>(ref[letters] - 'A' + 1);
        if (++letters > 3)
            return std::nullopt;
    }
    // 16384 is Excel's last column, XFD. The digits after the letters are not read.
    if (letters == 0 || col > 16384)
        return std::nullopt;
    return col - 1;
}

// A number as the shortest decimal text that reads back the same.
std::string shortestNumber(std::string_view v) {
    double d = 0;
    // Text that is not wholly a number is kept as written.
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || end != v.data() + v.size())
        return std::string(v);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

std::string cellText(const pugi::xml_node& c, const std::vector<std::string>& shared) {
    const std::string_view type = c.attribute("t").value();
    const pugi::xml_node v = child(c, "v");
    const std::string_view value = v.text().get();
    // A shared string index must be a whole number inside the table.
    if (type == "s") {
        std::size_t k = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), k);
        if (ec != std::errc() || end != value.data() + value.size() || k >= shared.size())
            damaged("ссылка на строку " + std::string(value) + " вне таблицы строк");
        return shared[k];
    }
    if (type == "inlineStr") {
        std::string out;
        collectText(child(c, "is"), out);
        return out;
    }
    // Formula text, error text and booleans ("1"/"0") are kept as their <v> text.
    if (type == "str" || type == "e" || type == "b")
        return std::string(value);
    // Numbers and cells without a type go through shortestNumber: "2.50" gives "2.5". A cell
    // without a value is empty.
    return value.empty() ? std::string() : shortestNumber(value);
}

} // namespace

Sheet readXlsxSheet(std::span<const unsigned char> bytes) {
    Zip zip(bytes);
    const std::string sheetPart = firstSheetPart(zip);
    const std::vector<std::string> shared = sharedStrings(zip);
    const std::optional<std::string> part = zip.part(sheetPart);
    if (!part)
        damaged("нет листа " + sheetPart);
    const pugi::xml_document doc = parse(*part, sheetPart);
    // With no sheetData the node is null, the loop does not run, and the sheet comes out empty.
    const pugi::xml_node data = child(doc.document_element(), "sheetData");
    Sheet sheet;
    std::size_t cells = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element || localName(row) != "row")
            continue;
        // A row's number places it; rows without one follow the last.
        const unsigned long long r = row.attribute("r").as_ullong(0);
        // 1'048'576 is Excel's row count, so a larger number cannot come from a real sheet.
        if (r > 1'048'576)
            damaged("номер строки " + std::to_string(r) + " вне листа");
        // Pads missing rows with empty ones: r = 5 after two rows resizes to 4, so the new row
        // gets index 4. A missing number (0) or a number at or below the count simply appends.
        if (r > sheet.rows.size())
            sheet.rows.resize(static_cast<std::size_t>(r - 1));
        std::vector<std::string>& cellsOfRow = sheet.rows.emplace_back();
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || localName(c) != "c")
                continue;
            const std::optional<std::size_t> col = columnOf(c.attribute("r").value());
            // A cell with no usable reference goes right after the row's last cell.
            const std::size_t at = col ? *col : cellsOfRow.size();
            // A repeat is caught only when the earlier cell holds text.
            if (at < cellsOfRow.size() && !cellsOfRow[at].empty())
                damaged("ячейка " + std::string(c.attribute("r").value()) + " дважды");
            if (at >= cellsOfRow.size()) {
                // Counts every cell created, gaps included, plus one per row: a lone "XFD1" adds
                // 16384.
                cells += at + 1 - cellsOfRow.size();
                if (cells + sheet.rows.size() > kCellLimit)
                    damaged("лист больше допустимого");
                cellsOfRow.resize(at + 1);
            }
            cellsOfRow[at] = cellText(c, shared);
        }
    }
    // Trailing rows that are empty or hold only empty cells are dropped.
    while (!sheet.rows.empty() && std::all_of(sheet.rows.back().begin(), sheet.rows.back().end(),
                                              [](const std::string& s) { return s.empty(); }))
        sheet.rows.pop_back();
    return sheet;
}

} // namespace brumalo::roomimport

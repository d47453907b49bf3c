#pragma once
// The user's copy of a database the program writes (the reference database in
// use, the print database) when the program folder is not the user's to
// write, as after an installation. The copy lives in the user's data folder,
// made from the file shipped with the program on first use; beside it, in the
// folder "shipped", lies the shipped file the copy was last brought up to
// date with: its base.
//
// A newer shipped reference database is never forced on the copy. What it
// brings since the base (rows added, rows corrected) is offered, and taking
// it keeps every row the user added, changed or deleted. A newer print
// database holds nothing of the user's and simply replaces the copy.
//
// Nothing is half-written: a file is copied to a temporary file in the same
// folder and renamed over the old one, and an update of the copy is one
// transaction.

#include "refdb/schema.h"
#include "refdb/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {

struct UserCopy {
    std::string shipped; // the file installed with the program
    std::string copy;    // the user's copy
    std::string base;    // the shipped file the copy was last brought up to date with

    // The files of `file`: shipped in `programFolder`, copied into `dataFolder`,
    // its base in the folder "shipped" there.
    [[nodiscard]] static UserCopy of(const std::string& programFolder,
                                     const std::string& dataFolder, std::string_view file);
};

// Copies the shipped file to the base and the copy (making their folders)
// when there is no copy yet; true when it did. Throws FileError.
bool makeUserCopy(const UserCopy& files);

// Whether another shipped file was installed since the base was taken: their
// bytes differ, or there is no base. False when the shipped file cannot be read.
[[nodiscard]] bool shippedChanged(const UserCopy& files);

// The base becomes the shipped file as it is now. Throws FileError.
void takeShippedAsBase(const UserCopy& files);

// The copy and the base become the shipped file. Throws FileError.
void replaceUserCopy(const UserCopy& files);

// What a newer shipped reference database brings to the user's copy.
struct ShippedUpdate {
    struct Row {
        TableKind kind;
        std::vector<Value> values; // the columns of the table's schema, "name" first
        bool correction;           // overwrites the copy's row of that name; else a new row
        Value basis = {};          // the shipped row's basis (city_basis.h); Null for none
    };
    std::vector<Row> rows;
    // Rows of the copy left as shipped (the same in the copy, the base and
    // the shipped file) that name no basis, the copy being older than rows
    // keeping their basis, while the shipped row names one: it is theirs.
    struct Basis {
        TableKind kind;
        std::string name;
        Value basis;
    };
    std::vector<Basis> bases;

    [[nodiscard]] int added() const;
    [[nodiscard]] int corrected() const;
};

// Compares the shipped file, the base and the copy, table by table, rows
// matched by name. A shipped row the base lacks is added when the copy lacks
// its name too; a shipped row that differs from the base's overwrites the
// copy's row when the user left that row as the base has it. Nothing else of
// the copy changes: rows the user added, changed or deleted stay so, and rows
// the shipped file no longer has stay in the copy. The rows it brings keep
// their basis, and the rows the user left as shipped take the basis the
// shipped file names for them where the copy names none (`bases`; not a
// change of figures, so not counted). A missing or unreadable
// base counts as empty. Throws DataError when the shipped file or the copy
// cannot be read.
[[nodiscard]] ShippedUpdate planShippedUpdate(const UserCopy& files);

// Writes the update into the copy in one transaction, then takes the shipped
// file as the base. Throws DataError (the copy as it was) or FileError (the
// copy updated, the base not: comparing again finds nothing more to bring).
void applyShippedUpdate(const UserCopy& files, const ShippedUpdate& update);

} // namespace brumalo::refdb

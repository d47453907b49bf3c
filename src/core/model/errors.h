#pragma once
// Failures of the core. Every failure carries a description meant for the user
// (in Russian, as the program's messages are). Bad input — a damaged or missing
// file, an impossible value, an arithmetic failure caused by the data — is told
// apart from our own bugs (InternalError), which should never reach a user.

#include <stdexcept>
#include <string>

namespace brumalo {

// Base of every failure the core reports.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or written: missing, a directory, no permission, disk full.
class FileError : public Error {
public:
    using Error::Error;
};

// A number too large for its destination (the double range or a 32-bit integer).
class OverflowError : public Error {
public:
    using Error::Error;
};

// An arithmetic failure inside the calculation: overflow, division by zero,
// logarithm of a non-positive number, a non-finite result.
class CalcError : public Error {
public:
    using Error::Error;
};

// Data that cannot be shown or used (a list index outside its list, a broken table).
class DataError : public Error {
public:
    using Error::Error;
};

// A broken promise inside the program itself.
class InternalError : public Error {
public:
    using Error::Error;
};

} // namespace brumalo

#pragma once

#include <stdexcept>
#include <string>

// The one base class of every failure the program raises on purpose. Whatever a
// handler does not catch ends up in the application's standard error report,
// which shows what() and lets the program go on.
class KronaltError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be read or written; the text carries the system's reason.
class EFileError : public KronaltError {
public:
    using KronaltError::KronaltError;
};

#pragma once

#include <locale.h>

// While it lives, this thread formats and reads numbers as the C locale does ("12.5"),
// whatever the program's locale: for a library that prints numbers into a file format
// with the C library (under a German locale printf writes "12,5"). The other threads
// and the rest of the locale are untouched.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t numeric_;
    locale_t previous_;
};

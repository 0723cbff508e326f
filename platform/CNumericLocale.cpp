/*
 * Installs a copy of the thread's locale with its numeric part replaced; the destructor reinstates
 * the previous one.
 */
#include "platform/CNumericLocale.h"

#include <new>

CNumericLocale::CNumericLocale()
    : numeric_(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(locale_t(nullptr))))) {
    if (numeric_ == locale_t(nullptr))
        throw std::bad_alloc();
    previous_ = uselocale(numeric_);
}

CNumericLocale::~CNumericLocale() {
    uselocale(previous_);
    freelocale(numeric_);
}

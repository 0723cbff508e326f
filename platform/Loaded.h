#pragma once

#include <QString>
#include <optional>
#include <utility>

// What a load gives: the thing loaded, or why not, in the operator's language.
template <class T> class Loaded {
public:
    Loaded(T value) : value_(std::move(value)) {}
    static Loaded refused(QString why) { return Loaded(std::nullopt, std::move(why)); }

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    // Empty when loaded.
    const QString& why() const { return why_; }

private:
    Loaded(std::nullopt_t, QString why) : why_(std::move(why)) {}

    std::optional<T> value_;
    QString why_;
};

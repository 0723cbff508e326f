#pragma once

// Keys below HKEY_CURRENT_USER holding typed values.
class Registry {
public:
    virtual ~Registry() = default;
};

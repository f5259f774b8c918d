#pragma once

#include <string>

// Starts a program as a separate process without waiting for it.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;

    // Starts `program` (a path relative to the current folder) with `folder`
    // (also relative to the current folder) as its working folder. Returns
    // false with a one-line reason in `error` when the process could not be
    // started; `error` may be null.
    virtual bool Start(const std::string& program, const std::string& folder,
                       std::string* error) = 0;
};

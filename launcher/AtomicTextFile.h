#pragma once

#include <string>

// Replaces a text file in one step: the text goes to a temporary file in the
// same folder, which is renamed over the old file only after every write, the
// flush to disk and the close succeeded. A failure at any step leaves the old
// file as it was and removes the temporary file. The temporary file is named
// after the file: "conf.cfo" is written through "conf.cfo.saving-" and six
// letters or digits.
class AtomicTextFile
{
public:
    explicit AtomicTextFile(const std::string& path);

    // Writes `text` as the file's whole content. Returns false with a one-line
    // reason in `error` (may be null) when the file could not be replaced;
    // an existing file that the user may not write is never replaced.
    bool Write(const std::string& text, std::string* error) const;

    // Removes the temporary files of this file that a process killed while
    // writing left behind: regular files in the file's folder named exactly
    // as above, nothing else. A write running at the same time in another
    // process then fails and keeps the old file. Returns how many were removed.
    int RemoveLeftovers() const;

    const std::string& Path() const { return mPath; }

private:
    bool Fail(const std::string& temporary, int code, std::string* error) const;

    std::string mPath;
};

#ifndef TARNHAL_CORE_CFODOCUMENT_H
#define TARNHAL_CORE_CFODOCUMENT_H

#include "core/CfoNode.h"

#include <memory>
#include <string>
#include <vector>

// The root of a CFO document, named "Document", with the last parse error.
// Loads and parses append their top-level nodes after those already there;
// nothing clears the tree but deleting the document. The document owns the
// memory of every node its parses made, so those nodes die with it.
//
// The game reads and writes through the virtual file system; the launcher's
// build (TARNHAL_CFO_PLAIN_FILES) uses plain files relative to the working
// folder instead. Everything else is the same in both.
class CfoDocument : public CfoNode
{
public:
    CfoDocument();
    // Loads `fileName` at once; whether that worked is not kept. Callers that
    // must know use the default constructor and Load.
    explicit CfoDocument(const std::string& fileName);
    virtual ~CfoDocument();

    // Reads the file and parses it into this document. False when the file is
    // missing, empty, not a regular file or unreadable, or when the parse
    // fails. The game's build prints one line naming the file and the reason
    // ("CFO Document '...' not found", "... is empty", "... is a symbolic
    // link, which is not followed", "... is not a regular file"); the
    // launcher's build reports only parse errors. Parse errors of a file name it.
    bool Load(const std::string& fileName);
    // Writes the tree as text. False when the file could not be opened or written.
    bool Save(const std::string& fileName) const;
    // Parses the text into this document. False on unequal brace counts (the
    // error text is set and printed), on improper nesting (no message; the
    // nodes made so far stay) and on nesting deeper than MaxDepth (printed).
    bool Parse(std::string text);
    // Appends the text of all top-level nodes to `out`.
    void Serialize(std::string& out) const;

    // The passes before parsing: comments and carriage returns, then quotes and
    // unquoted blanks, tabs, line feeds and backslashes.
    void Preprocess(std::string& text) const;
    // True when the text holds as many "{" as "}".
    bool CheckScopes(const std::string& text) const;

    // The last parse error; empty until a parse fails, never cleared.
    const std::string& GetError() const;

private:
    // Parse, with messages that name `fileName` when it is not empty.
    bool ParseText(std::string text, const std::string& fileName);

    // What one parse's nodes live in: their blocks and the preprocessed text
    // their names and values point into.
    struct Store
    {
        std::string text;
        std::vector<Block> blocks;
    };

    std::string mError;
    std::vector<std::unique_ptr<Store>> mStores;
};

#endif

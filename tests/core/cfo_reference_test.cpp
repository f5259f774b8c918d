/*
 * Holds Preprocess and Parse to straightforward reference readings on pseudo-random text.
 * ReferenceStripComments followed by ReferenceStripBlanks gives the expected preprocessed text,
 * and ReferenceBlock walks that text recursively into the expected tree and outcome. RandomText
 * draws short texts dense in syntax characters and RandomLongText longer ones mostly of plain
 * runs; fixed seeds make every run identical.
 */
#include "core/CfoDocument.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The parser copies runs of text in bulk for speed. These tests hold it to a
// plain character-by-character reading of the same rules on random input.
namespace {
std::string ReferenceStripComments(const std::string& text)
{
    std::string out;
    bool lineComment = false;
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
        if (at(i) == '/' && at(i + 1) == '/')
            lineComment = true;
        if (at(i) == '/' && at(i + 1) == '*')
            ++depth;
        if (depth > 0 && at(i) == '*' && at(i + 1) == '/') {
            --depth;
            i += 2;
        }
        if (i >= text.size())
            break;
        if (lineComment && text[i] == '\n')
            lineComment = false;
        if (!lineComment && depth == 0 && text[i] != '\r')
            out += text[i];
        ++i;
    }
    return out;
}

std::string ReferenceStripBlanks(const std::string& text)
{
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // \" becomes a literal quote inside or outside quotes and never toggles them.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            out += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (quoted || (c != ' ' && c != '\n' && c != '\t' && c != '\\')) {
            out += c;
        }
    }
    return out;
}

// Returns the index of the closing brace or the text's length; renders the
// children it reads into `tree` the way RenderChildren does.
std::size_t ReferenceBlock(const std::string& text, std::size_t i, std::string& tree)
{
    // token gathers the current run of text; pending holds the name from the last '=' until it is
    // used.
    std::string token;
    std::string pending;
    const auto add = [&](const std::string& part) {
        if (!tree.empty())
            tree += '|';
        tree += part;
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            std::string inner;
            const std::size_t end = ReferenceBlock(text, i + 1, inner);
            // A token without '=' before '{' is not consumed and joins the text after '}':
            // "name{c=1;}tail=2;" gives ~{c=1} then nametail=2.
            add((pending.empty() ? "~" : pending) + (inner.empty() ? "" : "{" + inner + "}"));
            pending.clear();
            i = end;
        } else if (c == '}') {
            // A leftover token becomes a bare item, but a name still waiting for a value is
            // dropped.
            if (!token.empty())
                add(token);
            return i;
        } else if (c == '=') {
            // An empty token keeps the earlier name, so "a=;{c=1;}" gives a{c=1}, while "a=b=c;"
            // replaces a by b.
            if (!token.empty()) {
                pending = token;
                token.clear();
            }
        } else if (c == ';') {
            // Only name=value pairs are added here; a bare "x;" is dropped, and pending survives a
            // ';' with no value.
            if (!token.empty() && !pending.empty()) {
                add(pending + "=" + token);
                pending.clear();
            }
            token.clear();
        } else {
            token += c;
        }
    }
    // Reached without a closing '}'; at the top level this means success, while a stray '}'
    // returns an earlier index.
    return text.size();
}

std::string RandomText(unsigned& seed, std::size_t length)
{
    static const char alphabet[] = "//**\n\r\"\\ \t{}=;ab,";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        // A linear congruential step on unsigned, which wraps, so each seed gives the same text on
        // every run; sizeof - 1 excludes the string's NUL.
        seed = seed * 1103515245u + 12345u;
        text += alphabet[(seed >> 16) % (sizeof(alphabet) - 1)];
    }
    return text;
}

// Longer text in which plain runs, blanks and syntax characters are common and
// comments and quotes rare, as in real documents, so that the bulk paths
// (runs of 16 and 64 characters) meet every kind of character at every offset.
std::string RandomLongText(unsigned& seed, std::size_t length)
{
    static const char common[] = "abcdefgh0123456789,.-abcdefgh0123456789  \t\n{}{}==;;";
    static const char rare[] = "//**\r\"\\";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned pick = seed >> 16;
        if (pick % 61 == 0)
            text += rare[(pick / 61) % (sizeof(rare) - 1)];
        else
            text += common[pick % (sizeof(common) - 1)];
    }
    return text;
}

bool EqualBraces(const std::string& text)
{
    std::size_t open = 0;
    std::size_t close = 0;
    for (char c : text) {
        open += c == '{';
        close += c == '}';
    }
    return open == close;
}
}

TEST(CfoReference, PreprocessMatchesPlainReadingOnLongText)
{
    unsigned seed = 23;
    CfoDocument document;
    for (int n = 0; n < 3000; ++n) {
        const std::string text = RandomLongText(seed, static_cast<std::size_t>(n % 700));
        std::string fast = text;
        document.Preprocess(fast);
        ASSERT_EQ(fast, ReferenceStripBlanks(ReferenceStripComments(text))) << text;
    }
}

// Braces balanced by construction, so that most texts reach the block parser.
TEST(CfoReference, ParseMatchesPlainReadingOnLongText)
{
    unsigned seed = 29;
    int parsed = 0;
    for (int n = 0; n < 3000; ++n) {
        std::string text = RandomLongText(seed, static_cast<std::size_t>(n % 700));
        int open = 0;
        // A '}' with nothing open becomes '{', and the opens left are closed at the end, giving
        // ordered braces before comments and quotes are taken out.
        for (char& c : text) {
            if (c == '{') {
                ++open;
            } else if (c == '}') {
                if (open == 0)
                    c = '{';
                open += open == 0 ? 1 : -1;
            }
        }
        text += std::string(static_cast<std::size_t>(open), '}');
        const std::string clean = ReferenceStripBlanks(ReferenceStripComments(text));
        // Removing comments can drop braces, so some texts end unequal; Parse refuses those before
        // the block parser, so they are skipped.
        if (!EqualBraces(clean))
            continue;
        CfoDocument document;
        const bool ok = document.Parse(text);
        std::string tree;
        // Success is expected exactly when the reference walk consumed the whole clean text.
        const bool expected = ReferenceBlock(clean, 0, tree) == clean.size();
        ASSERT_EQ(ok, expected) << text;
        ASSERT_EQ(RenderChildren(document), tree) << text;
        ++parsed;
    }
    EXPECT_GT(parsed, 1000);
}

TEST(CfoReference, PreprocessMatchesPlainReading)
{
    unsigned seed = 7;
    CfoDocument document;
    for (int n = 0; n < 20000; ++n) {
        const std::string text = RandomText(seed, static_cast<std::size_t>(n % 48));
        std::string fast = text;
        document.Preprocess(fast);
        ASSERT_EQ(fast, ReferenceStripBlanks(ReferenceStripComments(text))) << text;
    }
}

TEST(CfoReference, ParseMatchesPlainReading)
{
    unsigned seed = 11;
    for (int n = 0; n < 20000; ++n) {
        const std::string text = RandomText(seed, static_cast<std::size_t>(n % 48));
        const std::string clean = ReferenceStripBlanks(ReferenceStripComments(text));
        std::size_t open = 0;
        std::size_t close = 0;
        for (char c : clean) {
            open += c == '{';
            close += c == '}';
        }
        // Unequal counts are refused before the block parser runs.
        if (open != close)
            continue;
        CfoDocument document;
        const bool ok = document.Parse(text);
        std::string tree;
        const bool expected = ReferenceBlock(clean, 0, tree) == clean.size();
        ASSERT_EQ(ok, expected) << text;
        ASSERT_EQ(RenderChildren(document), tree) << text;
    }
}

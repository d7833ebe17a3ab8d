// Every key beyond the help page's first page, in groups: the one source of the
// help's second page, the README's table of them and the man page's list (the docs
// are made from it by key_docs and tested to agree).
#pragma once

#include <span>
#include <string>
#include <string_view>

struct KeyEntry {
    std::string_view keys; // fewer than KEY_WIDTH characters
    std::string_view does; // at most DOES_WIDTH characters
};

struct KeyGroup {
    std::string_view name;
    std::span<const KeyEntry> entries;
};

// A key's label and what it does, in a column of 40: a blank always after the label.
inline constexpr std::size_t KEY_WIDTH = 14;
inline constexpr std::size_t DOES_WIDTH = 25;

std::span<const KeyGroup> keyGroups();

// The table as the README's Markdown rows and as the man page's requests, between
// the markers the files hold (KEY_DOCS_BEGIN, KEY_DOCS_END).
std::string keyTableMarkdown();
std::string keyTableMan();

inline constexpr std::string_view KEY_DOCS_BEGIN = "keys beyond the first help page: begin";
inline constexpr std::string_view KEY_DOCS_END = "keys beyond the first help page: end";

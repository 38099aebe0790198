// The browser's view of the list: every entry, or the entries that match
// the current search (text in chosen fields, or created within DaysBack days).
#pragma once

#include <cstdint>
#include <string>

#include "door/records/bbs_record.h"

namespace store {

// Switches between the full list and the search view built from
// SearchText, SearchFields and DaysBack.
void ToggleView();

// What the next filtering view looks for, as the search dialogue sets it:
// a text (kept as given; the dialogue upper-cases it), the fields a text
// search looks in (bits 0..4), and the days of a date search (0 = a text
// search).
void SetSearchText(const std::string& text);
void SetSearchFields(std::uint8_t fields);
void SetDaysBack(int days);

// Whether the entry matches the current search.
bool MatchesSearch(const BbsRecord& entry);

// The text as the search compares it: a..z upper-cased, nothing else changed.
std::string SearchUpper(std::string text);

}  // namespace store

// The three entries a new list starts with, so a first caller finds
// something to read and an example of every field.
#pragma once

namespace store {

// Replaces the (empty) list with the three built-in entries and stores
// them, comments included, as records and blocks 1..3.
void CreateDefaultList();

}  // namespace store

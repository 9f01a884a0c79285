#pragma once
#include <ostream>

// Checks that every file the game loads exists under the asset folder and loads:
// images decode, sheets list their frames inside their atlas, particle files parse,
// fonts parse and cover every glyph of every text in every language, sounds decode,
// level tables read. Prints one line per problem and a summary; returns the number
// of problems.
int checkAssets(std::ostream& out);

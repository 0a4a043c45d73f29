#pragma once

// The palette's eight base colours: the first entry of each four-entry group of the band
// 208-239 that palette cycling turns. The range and hit-box displays draw with them and tinted
// characters take their tint from them.
// Read unchecked, the table of the eight would run past its end for a number outside 0-7. Only
// a damaged record holds one, and it takes the first colour.
constexpr int BandBaseColour(int number) { return number >= 0 && number < 8 ? 208 + 4 * number : 208; }

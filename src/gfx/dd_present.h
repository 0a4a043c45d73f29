#pragma once

#include <cstdint>

// Closing the frame, and keeping the screen alive through device and surface loss.

// 0 when the Direct3D device is lost (the main thread must then recover it), else 1.
int DDFlip(int nFps, int a, int b);
// How long a flip with vertical sync waits at most for a paced display to show its frame (100 ms
// unless set); gives the previous bound. For tests that stand in for the display with a thread a
// busy machine may keep waiting longer than that.
std::uint32_t DDSetShowWaitLimitMs(std::uint32_t ms);
// The Direct3D device recovery (main thread, while the game thread waits): 1 done or nothing
// to do, 0 when the device cannot be reset yet.
int DDRestoreSurface();
// The DirectDraw surface recovery (game thread): every lost surface the library made; false
// when a lost bitmap cannot be read again.
bool DDRestore();
// How many times either recovery has brought the surfaces back. What was drawn from a lost
// surface into one that was not lost (a text from a font's glyph sheets) came out incomplete
// without a mark on it; an owner that notes this count when it draws (DrawnOnce) redraws once
// it changes.
std::uint32_t DDRestoreCount();
// The DirectDraw present of the frame step: the back buffer onto the primary.
void DDPresentDirectDraw();

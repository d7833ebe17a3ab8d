#pragma once

#include <functional>

#include "console/console.h"

// The wait of a screen that answers keys on a page of its own (a colour menu, the
// exit warning) while F-keys and arrows still run their commands on top of it.
// The screen is always what the next key answers: a command that ends with the
// canvas on view brings the page back at once through show, before the next
// key is read. Another page left in view (the help page) stays until a key
// comes; that key only brings the page back and is not returned, nor is a mouse
// report made on the other page. Returns the first key read while page is on
// view, mouse reports included; show has been run by the caller to begin with.
Key waitKeyOnPage(int page, const std::function<void()>& show);

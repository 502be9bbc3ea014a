#pragma once
// Words of a server or bytes of its listings inside our messages: Anzeigbar, shared by every
// protocol, lives with the other text helpers.
#include "core/publish/text.h"

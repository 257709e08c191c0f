#pragma once

#include "toolkit/FormDescription.h"

// The window Pelorn as the toolkit builds it: its settings, its 24 controls with their places,
// texts, colours and tab positions, and its default button.
const tk::FormDescription& pelornDescription();

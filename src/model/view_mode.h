// The content view the gadget shows.
#pragma once

enum class ViewMode : int { Calendar = 0, IndexOnly = 1, News = 2, Notices = 3, Signals = 4 };

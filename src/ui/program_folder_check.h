// Both programs name their files in code page 932 (common/os.h). Started from a folder whose name
// holds a character outside it ("C:\Users\José\…", Chinese or Korean letters), every path they
// made would name a folder that is not theirs: they say so and end instead.
#pragma once

namespace ui {

// True when the running program's folder can be named in code page 932; otherwise shows the
// user the folder and what to do, and answers false.
bool ProgramFolderUsable();

}  // namespace ui

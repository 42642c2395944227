#pragma once

// The language of everything the programs say: the window switches between the two, the
// command line takes one for the whole run.
enum class Language { Chinese, English };

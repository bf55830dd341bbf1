#pragma once
// SDL's headers as the build provides them: the SDL2 target puts SDL's own
// folder on the include path (<SDL.h>, the portable spelling); code built
// without it (the pure helpers' tests) still finds them under SDL2/.
#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif

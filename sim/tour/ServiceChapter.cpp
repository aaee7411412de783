#include "tour/Chapters.h"

namespace Tour {

void serviceChapter(Writer& tour, bool embeddedService)
{
    (void)tour;
    (void)embeddedService;
}

}  // namespace Tour

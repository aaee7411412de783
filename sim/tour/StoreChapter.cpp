#include "tour/Chapters.h"

namespace Tour {

void storeChapter(Writer& tour, bool embeddedService)
{
    (void)tour;
    (void)embeddedService;
}

}  // namespace Tour

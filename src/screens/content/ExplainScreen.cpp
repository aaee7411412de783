/*
 * Lays the configured notice out as a column of focusable labels, all within init. The text is cut
 * twice, into lines and then into pieces of at most kMaxEntryLines, and each piece becomes one
 * record placed by the list's running cursor.
 */
#include "screens/content/ExplainScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "screens/content/TextPieces.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"

#include "stage/Label.h"
#include "stage/Log.h"

ExplainScreen::ExplainScreen() : BaseScreen(EXPLAIN_SCREEN) {}

ExplainScreen::~ExplainScreen() { clear(); }

bool ExplainScreen::init()
{
    if (!BaseScreen::init())
        return false;
    addTitleBar(Texts::display(TextId::UserNotice));
    list = RecordList::addCentred(this, stage::Size(kListWidth, kListHeight), stage::Vec2(960, 442),
                                  "public/a006_bg_2.png");
    if (!list)
        return false;
    list->setCursor(-kGap);
    const TextPieces::Box box{Globe::FONTNAME, kFontSize, kTextWidth, kLineHeight};
    size_t entries = 0;
    for (const std::string& line : TextPieces::lines(Globe::s_config.usersNoticeText)) {
        for (const std::string& piece : TextPieces::split(line, box, kMaxEntryLines)) {
            // The count is compared before it grows: pieces 1 to 400 see 0 to 399 and are added,
            // while piece 401 sees 400, logs and leaves the count at 401.
            if (entries++ == kMaxEntries) {
                stage::log("ExplainScreen: the notice is longer than %zu entries; the rest is not shown", kMaxEntries);
                break;
            }
            addEntry(piece);
        }
        // The break above leaves only the pieces of one line; a count of 401 ends the outer loop
        // too, while exactly 400 does not.
        if (entries > kMaxEntries)
            break;
    }
    list->finishRecords();
    return true;
}

void ExplainScreen::addEntry(const std::string& text)
{
    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF(text, Globe::FONTNAME, kFontSize, stage::Size(kTextWidth, 0),
                                    stage::TextHAlignment::Left, stage::TextVAlignment::Center);
    stage::RefPtr<MySprite> entry = MySprite::create();
    if (!label || !entry)
        return;
    // Set before the size is read, because the measured height is what takeRow reserves.
    label->setLineHeight(kLineHeight);
    const stage::Size size = label->getContentSize();
    entry->setContentSize(size);
    entry->setSelectedScale(1.0f);
    entry->setFlag("notice");
    label->setPosition(size.width / 2, size.height / 2);
    entry->addChild(label.get());
    list->addRecord(entry.get(), stage::Vec2(kListWidth / 2, list->takeRow(size.height, kGap)));
}

void ExplainScreen::back() { ScreenManager::backToPreviousScreen(this); }

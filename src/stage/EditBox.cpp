/*
 * A text field made of an optional background, a text label and a placeholder label, which the box
 * lays out and draws itself. Text passes through conform, which applies the input mode and the
 * length limit, before it is stored and shown; a change of mode or limit filters the stored text
 * again. Box and delegate point at each other without owning, and each destructor clears the other
 * side's pointer, so either may go first. The notify methods report editing to the delegate and
 * leave the text alone.
 */
#include "stage/EditBox.h"

#include "stage/FontRegistry.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/NineSliceSprite.h"
#include "stage/RenderContext.h"

#include <algorithm>

namespace stage {

namespace {

// U+2022 BULLET, one per character of a password.
const char kPasswordDot[] = "\xE2\x80\xA2";

// Length of the UTF-8 sequence starting with `lead` in a text that is known
// to be valid.
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 4;
}

bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || isLineBreak(c); }

}  // namespace

// Clears the pointers directly: going through setDelegate would erase entries from the list while
// this loop walks it.
EditBoxDelegate::~EditBoxDelegate()
{
    for (EditBox* box : m_boxes)
        box->m_delegate = nullptr;
}

// Filters character by character. Dropped characters do not count towards maxLength, and a limit
// of 0 or less means none: in Decimal mode with a limit of 4, "1.2.3a" becomes "1.23", losing the
// second point and the letter.
std::string EditBox::conform(const std::string& text, InputMode mode, int maxLength)
{
    std::string valid = Label::sanitizeUtf8(text);
    std::string out;
    out.reserve(valid.size());
    size_t characters = 0;
    bool seenPoint = false;
    for (size_t i = 0; i < valid.size();) {
        // The minimum keeps the step inside the string even if the last sequence were cut short.
        size_t length = std::min(sequenceLength(static_cast<unsigned char>(valid[i])), valid.size() - i);
        unsigned char c = static_cast<unsigned char>(valid[i]);
        // For a longer sequence c is only its first byte, so the tests below must not match it.
        // The digit modes drop such characters, the others keep them.
        bool ascii = length == 1;
        bool keep = true;
        switch (mode) {
        case InputMode::Any:
            break;
        case InputMode::SingleLine:
            keep = !(ascii && isLineBreak(c));
            break;
        case InputMode::EmailAddress:
        case InputMode::Url:
            keep = !(ascii && isBlank(c));
            break;
        case InputMode::Numeric:
            keep = ascii && isAsciiDigit(c);
            break;
        case InputMode::PhoneNumber:
            keep = ascii && (isAsciiDigit(c) || c == '+' || c == '*' || c == '#');
            break;
        case InputMode::Decimal:
            keep = ascii && (isAsciiDigit(c) || (c == '.' && !seenPoint));
            if (keep && c == '.')
                seenPoint = true;
            break;
        }
        if (keep) {
            // Tested only for a character that would be kept, and in characters, not bytes, so a
            // cut never splits a sequence.
            if (maxLength > 0 && characters >= size_t(maxLength))
                break;
            out.append(valid, i, length);
            ++characters;
        }
        i += length;
    }
    return out;
}

RefPtr<EditBox> EditBox::create(const Size& size, const std::string& backgroundFile, const Rect& capInsets)
{
    RefPtr<NineSliceSprite> background;
    // No file name gives a box without a background, while a named file that fails to load gives
    // no box at all.
    if (!backgroundFile.empty()) {
        background = NineSliceSprite::create(backgroundFile, capInsets);
        if (!background) {
            log("EditBox: cannot load the background \"%s\"", backgroundFile.c_str());
            return nullptr;
        }
    }
    return create(size, background.get());
}

RefPtr<EditBox> EditBox::create(const Size& size, Node* background)
{
    RefPtr<EditBox> box = make<EditBox>();
    return box->initWithSizeAndBackground(size, background) ? box : nullptr;
}

EditBox::EditBox() = default;

EditBox::~EditBox()
{
    // The delegate's list would otherwise keep a pointer to a destroyed box.
    detachDelegate();
    for (Node* part : {m_background.get(), static_cast<Node*>(m_textLabel.get()),
                       static_cast<Node*>(m_placeholderLabel.get())})
        releasePart(part);
}

bool EditBox::initWithSizeAndBackground(const Size& size, Node* background)
{
    if (!Node::init())
        return false;
    m_fontFile = FontRegistry::getInstance().getFallbackFontFile();
    m_placeholderFontFile = m_fontFile;
    m_textLabel = Label::createWithTTF("", m_fontFile, m_fontSize);
    m_placeholderLabel = Label::createWithTTF("", m_placeholderFontFile, m_placeholderFontSize);
    if (!m_textLabel || !m_placeholderLabel)
        return false;
    // Anchored at the middle of the left edge, both labels start at the point layoutContent sets
    // and stay vertically centred on it.
    for (Label* label : {m_textLabel.get(), m_placeholderLabel.get()})
        label->setAnchorPoint(Vec2(0, 0.5f));
    m_textLabel->setTextColor(m_fontColor);
    m_placeholderLabel->setTextColor(m_placeholderColor);
    m_background = background;
    if (m_background) {
        m_background->setAnchorPoint(Vec2(0, 0));
        m_background->setPosition(Vec2(0, 0));
    }
    // The casts give the list a single element type, which the mix of node and label pointers
    // lacks.
    for (Node* part : {m_background.get(), static_cast<Node*>(m_textLabel.get()),
                       static_cast<Node*>(m_placeholderLabel.get())})
        adoptPart(part);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    // Places the parts even if setting the size reported no change.
    layoutContent();
    return true;
}

size_t EditBox::getTextLength() const
{
    size_t count = 0;
    for (unsigned char c : m_text) {
        // Continuation bytes have the form 10xxxxxx and are skipped, so "a€" is four bytes but
        // counts as 2.
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// Does not tell the delegate; notifyTextChanged is a separate call.
void EditBox::setText(const std::string& text)
{
    if (text == m_text)
        return;
    applyText(text);
}

void EditBox::applyText(const std::string& text)
{
    std::string conformed = conform(text, m_inputMode, m_maxLength);
    // Compared again after filtering, since a different input can conform to the text already
    // held, and the label then needs no update.
    if (conformed == m_text)
        return;
    m_text = std::move(conformed);
    refreshTextLabel();
}

void EditBox::refreshTextLabel()
{
    if (m_textLabel)
        m_textLabel->setString(shownText());
}

// The placeholder is returned readable even with the password flag; only entered text is masked.
std::string EditBox::getDisplayedText() const { return m_text.empty() ? m_placeholder : shownText(); }

std::string EditBox::shownText() const
{
    // Masking affects only what is shown. m_text keeps the real characters, so taking the flag
    // away brings them back.
    if (m_inputFlag != InputFlag::Password)
        return m_text;
    std::string dots;
    for (size_t i = 0, n = getTextLength(); i < n; ++i)
        dots += kPasswordDot;
    return dots;
}

void EditBox::setPlaceholder(const std::string& text)
{
    if (text == m_placeholder)
        return;
    m_placeholder = text;
    if (m_placeholderLabel)
        m_placeholderLabel->setString(text);
}

void EditBox::setFont(const std::string& fontFile, float size)
{
    setFontName(fontFile);
    setFontSize(size);
}

// Needs the label made by initWithSizeAndBackground; create returns no box without it.
void EditBox::setFontName(const std::string& fontFile)
{
    if (fontFile == m_fontFile)
        return;
    m_fontFile = fontFile;
    m_textLabel->setFontFile(fontFile);
}

void EditBox::setFontSize(float size)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (size == m_fontSize || !(size > 0))
        return;
    m_fontSize = size;
    m_textLabel->setFontSize(size);
}

void EditBox::setFontColor(const Color4B& color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    m_textLabel->setTextColor(color);
}

void EditBox::setPlaceholderFont(const std::string& fontFile, float size)
{
    setPlaceholderFontName(fontFile);
    setPlaceholderFontSize(size);
}

void EditBox::setPlaceholderFontName(const std::string& fontFile)
{
    if (fontFile == m_placeholderFontFile)
        return;
    m_placeholderFontFile = fontFile;
    m_placeholderLabel->setFontFile(fontFile);
}

void EditBox::setPlaceholderFontSize(float size)
{
    if (size == m_placeholderFontSize || !(size > 0))
        return;
    m_placeholderFontSize = size;
    m_placeholderLabel->setFontSize(size);
}

void EditBox::setPlaceholderFontColor(const Color4B& color)
{
    if (color == m_placeholderColor)
        return;
    m_placeholderColor = color;
    m_placeholderLabel->setTextColor(color);
}

void EditBox::setMaxLength(int length)
{
    // All values that mean "no limit" become 0, so switching between them counts as no change.
    if (length <= 0)
        length = 0;
    if (length == m_maxLength)
        return;
    m_maxLength = length;
    // A lower limit cuts the stored text at once. Raising it later does not bring the lost
    // characters back.
    applyText(m_text);
}

void EditBox::setInputMode(InputMode mode)
{
    if (mode == m_inputMode)
        return;
    m_inputMode = mode;
    // Going from Any to Numeric turns "a1b2" into "12", and going back does not restore the
    // letters.
    applyText(m_text);
}

void EditBox::setInputFlag(InputFlag flag)
{
    if (flag == m_inputFlag)
        return;
    m_inputFlag = flag;
    refreshTextLabel();
}

void EditBox::setDelegate(EditBoxDelegate* delegate)
{
    if (delegate == m_delegate)
        return;
    // Must come before the assignment, because detachDelegate finds the old list through
    // m_delegate.
    detachDelegate();
    m_delegate = delegate;
    if (m_delegate)
        m_delegate->m_boxes.push_back(this);
}

void EditBox::detachDelegate()
{
    if (!m_delegate)
        return;
    std::vector<EditBox*>& boxes = m_delegate->m_boxes;
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
    m_delegate = nullptr;
}

// The delegate may drop the last reference to the box (closing the dialog
// that holds it); the box stays alive until the notification returns.

void EditBox::notifyEditingDidBegin()
{
    RefPtr<EditBox> keep = holdIfOwned(this);
    // Set before the call, so the delegate already finds the box in its editing state;
    // notifyEditingDidEnd clears it in the same order.
    m_editing = true;
    if (m_delegate)
        m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::notifyTextChanged()
{
    RefPtr<EditBox> keep = holdIfOwned(this);
    if (m_delegate)
        m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::notifyEditingDidEnd()
{
    RefPtr<EditBox> keep = holdIfOwned(this);
    m_editing = false;
    if (m_delegate)
        m_delegate->editBoxEditingDidEnd(this);
}

void EditBox::notifyReturn()
{
    RefPtr<EditBox> keep = holdIfOwned(this);
    if (m_delegate)
        m_delegate->editBoxReturn(this);
}

void EditBox::onContentSizeChanged() { layoutContent(); }

void EditBox::layoutContent()
{
    const Size& size = getContentSize();
    if (m_background)
        m_background->setContentSize(size);
    // Both labels share one position, since only one of them is shown at a time.
    Vec2 textOrigin(kTextPadding, size.height / 2);
    if (m_textLabel)
        m_textLabel->setPosition(textOrigin);
    if (m_placeholderLabel)
        m_placeholderLabel->setPosition(textOrigin);
}

Rect EditBox::getDrawnRect() const
{
    // The texts are clipped to the box; a background may reach past it.
    const Size& size = getContentSize();
    Rect drawn(0, 0, size.width, size.height);
    if (m_background)
        drawn = drawn.unionWithRect(m_background->getBoundingBox());
    return drawn;
}

Label* EditBox::getShownLabel() const
{
    // The stored text makes the choice, so the placeholder gives way at the first character. An
    // empty label or a box without area yields null, and draw then sets no clip.
    Label* shown = m_text.empty() ? m_placeholderLabel.get() : m_textLabel.get();
    const Size& size = getContentSize();
    if (!shown || shown->getString().empty() || size.width <= 0 || size.height <= 0)
        return nullptr;
    return shown;
}

void EditBox::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    // Drawn before the clip is set, so a background larger than the box is not cut off.
    if (m_background)
        m_background->visit(context, nodeToWorld, opacity, color);
    Label* shown = getShownLabel();
    if (!shown)
        return;
    const Size& size = getContentSize();
    // Keeps long text inside the box. Each push needs its pop, so an early return belongs above
    // this line.
    context.pushClip(nodeToWorld, Rect(0, 0, size.width, size.height));
    shown->visit(context, nodeToWorld, opacity, color);
    context.popClip();
}

}  // namespace stage

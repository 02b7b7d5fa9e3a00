// A list of text items joined by "," without quoting: the item form of the
// stamp index entries and of a stored font. A writer puts items into a fresh
// stream and takes Stream; a reader sets Stream and picks the items in turn.
#pragma once

#include <string>

class CZm_CommaStream {
public:
    void Stream(const std::u16string& strStream);
    const std::u16string& Stream() const { return m_strStream; }
    void ClearItem();
    // Appends the item (after a "," unless the stream is still empty) and
    // returns the whole stream. An item holding "," reads back as two.
    const std::u16string& PutItem(const std::u16string& strItem);
    // The next unread item; "" once everything has been read.
    std::u16string PickItem();

private:
    std::u16string m_strStream;
    std::u16string m_strRest;   // what PickItem has not returned yet
};

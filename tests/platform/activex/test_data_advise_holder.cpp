// The data-advise connections of an object: advise, notify, unadvise, also from inside a notice.
#include "platform/activex/data_advise_holder.h"

#include "platform/com/com_object.h"

#include <gtest/gtest.h>

namespace {

// Records what it is told and, if given a cookie, ends that connection from inside the notice. The
// holder pointer must be set before the cookie is used.
class Sink : public ComObject<IAdviseSink> {
public:
    DataAdviseHolder* holder = nullptr;
    std::uint32_t unadviseOnNotice = 0;
    int notices = 0;
    IDataObject* lastObject = nullptr;
    void OnDataChange(IDataObject* object) override
    {
        ++notices;
        lastObject = object;
        if (unadviseOnNotice) holder->Unadvise(unadviseOnNotice);
    }
    void OnViewChange(std::uint32_t, std::int32_t) override {}
    void OnSave() override {}
    void OnClose() override {}
};

TEST(DataAdviseHolder, NotifiesEverySinkUntilUnadvised)
{
    DataAdviseHolder holder;
    auto a = ComPtr<Sink>::Attach(new Sink());
    auto b = ComPtr<Sink>::Attach(new Sink());
    std::uint32_t ca = 0, cb = 0;
    ASSERT_EQ(holder.Advise(a.Get(), &ca), S_OK);
    ASSERT_EQ(holder.Advise(b.Get(), &cb), S_OK);
    EXPECT_NE(ca, cb);
    // A made-up address that is only compared and never followed.
    IDataObject* object = reinterpret_cast<IDataObject*>(0x10);
    holder.SendOnDataChange(object);
    EXPECT_EQ(a->notices, 1);
    EXPECT_EQ(b->lastObject, object);
    EXPECT_EQ(holder.Unadvise(ca), S_OK);
    // A cookie is good for one Unadvise; the second finds no connection.
    EXPECT_EQ(holder.Unadvise(ca), OLE_E_NOCONNECTION);
    holder.SendOnDataChange(object);
    EXPECT_EQ(a->notices, 1);
    EXPECT_EQ(b->notices, 2);
    // Starts at 7 to show that a refused Advise sets the cookie to 0.
    std::uint32_t none = 7;
    EXPECT_EQ(holder.Advise(nullptr, &none), E_INVALIDARG);
    EXPECT_EQ(none, 0u);
}

// The first sink removes itself, and with that its last reference, while the holder is still going
// through its connections. The second sink must get its notice all the same.
TEST(DataAdviseHolder, ASinkMayUnadviseWhileItIsTold)
{
    DataAdviseHolder holder;
    auto a = ComPtr<Sink>::Attach(new Sink());
    auto b = ComPtr<Sink>::Attach(new Sink());
    std::uint32_t ca = 0, cb = 0;
    holder.Advise(a.Get(), &ca);
    holder.Advise(b.Get(), &cb);
    a->holder = &holder;
    a->unadviseOnNotice = ca;
    a = nullptr;   // only the holder keeps it now, and lets it go during the notice
    holder.SendOnDataChange(nullptr);
    EXPECT_EQ(b->notices, 1);
    EXPECT_EQ(holder.Unadvise(ca), OLE_E_NOCONNECTION);
}

} // namespace

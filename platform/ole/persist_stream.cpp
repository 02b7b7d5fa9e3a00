/*
 * Writes an object to a stream as its class identifier and then its own data, and on reading picks
 * the factory by that identifier and lets the new object load the rest from where the identifier
 * ended.
 */
#include "platform/ole/persist_stream.h"

#include "platform/ole/std_font_object.h"
#include "platform/ole/std_picture_object.h"
#include "platform/ole/stream_reader.h"

HRESULT OleSaveToStream(IPersistStream* object, IStream* stream)
{
    if (!stream)
        return E_POINTER;
    StreamWriter w(stream);
    if (!object)
        return w.WriteGuid(CLSID_NULL);
    CLSID clsid;
    HRESULT hr = object->GetClassID(&clsid);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = w.WriteGuid(clsid)))
        return hr;
    return object->Save(stream, true);
}

HRESULT OleLoadFromStream(IStream* stream, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!stream)
        return E_POINTER;
    CLSID clsid;
    HRESULT hr = StreamReader(stream).ReadGuid(clsid);
    if (FAILED(hr))
        return hr;
    if (clsid.IsNull())
        return S_FALSE;
    ComPtr<IPersistStream> object;
    if (clsid == CLSID_StdFont)
        object = CreateStdFontForLoad();
    else if (clsid == CLSID_StdPicture)
        object = CreateStdPictureForLoad();
    else
        return REGDB_E_CLASSNOTREG;
    // Load comes before QueryInterface: if the data is refused, the ComPtr drops the half-made
    // object and *ppv stays null.
    if (FAILED(hr = object->Load(stream)))
        return hr;
    return object->QueryInterface(riid, ppv);
}

#include "updater/signature_check_win.h"

#include <windows.h>

#include <bcrypt.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <memory>

#include "common/files.h"
#include "common/wide_win.h"
#include "updater/signer_pin.h"

namespace updater {
namespace {

// One WinVerifyTrust verification; its state is released when the object goes.
class TrustVerification {
  public:
    explicit TrustVerification(const std::wstring& path) {
        file_.cbStruct = sizeof file_;
        file_.pcwszFilePath = path.c_str();
        data_.cbStruct = sizeof data_;
        data_.dwUIChoice = WTD_UI_NONE;
        data_.fdwRevocationChecks = WTD_REVOKE_NONE;
        data_.dwUnionChoice = WTD_CHOICE_FILE;
        data_.pFile = &file_;
        data_.dwStateAction = WTD_STATEACTION_VERIFY;
        data_.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
        trusted_ = Call() == ERROR_SUCCESS;
    }

    ~TrustVerification() {
        data_.dwStateAction = WTD_STATEACTION_CLOSE;
        Call();
    }

    TrustVerification(const TrustVerification&) = delete;
    TrustVerification& operator=(const TrustVerification&) = delete;

    // The certificate that made the signature; null unless the signature is valid.
    PCCERT_CONTEXT SignerCertificate() const {
        CRYPT_PROVIDER_DATA* provider =
            trusted_ ? WTHelperProvDataFromStateData(data_.hWVTStateData) : nullptr;
        CRYPT_PROVIDER_SGNR* signer =
            provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        CRYPT_PROVIDER_CERT* certificate =
            signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
        return certificate ? certificate->pCert : nullptr;
    }

  private:
    LONG Call() {
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        return WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data_);
    }

    WINTRUST_FILE_INFO file_{};
    WINTRUST_DATA data_{};
    bool trusted_ = false;
};

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

bool IsPinnedCertificate(PCCERT_CONTEXT certificate, std::string_view pins) {
    // Wine 8 has no CERT_SHA256_HASH_PROP_ID; the digest of the DER bytes is the same thing.
    BYTE digest[32];
    DWORD digestSize = sizeof digest;
    return certificate != nullptr &&
           CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, certificate->pbCertEncoded,
                                 certificate->cbCertEncoded, digest, &digestSize) &&
           IsPinnedSigner(pins, digest, digestSize);
}

// Whether the signature's signer carries signed attributes. With them the signature covers the
// attributes, which hold the content's digest, and Wine's crypt32 does not compare that digest
// with the content: such a signature would pass for any manifest. Without them the signature is
// over the content itself, which every CryptoAPI checks.
bool HasSignedAttributes(const std::string& signature) {
    using Message = std::unique_ptr<void, decltype(&CryptMsgClose)>;
    const Message message(CryptMsgOpenToDecode(kEncoding, CMSG_DETACHED_FLAG, 0, 0, nullptr,
                                               nullptr),
                          &CryptMsgClose);
    if (!message ||
        !CryptMsgUpdate(message.get(), reinterpret_cast<const BYTE*>(signature.data()),
                        static_cast<DWORD>(signature.size()), TRUE)) {
        return true;  // unreadable: refused as if it had them
    }
    DWORD size = 0;
    if (!CryptMsgGetParam(message.get(), CMSG_SIGNER_AUTH_ATTR_PARAM, 0, nullptr, &size)) {
        return GetLastError() != CRYPT_E_ATTRIBUTES_MISSING;
    }
    return size != 0;
}

}  // namespace

bool IsSignedByPinnedSigner(const std::string& path, std::string_view pins) {
    const std::wstring widePath = Widen(path);
    const TrustVerification verification(widePath);
    return IsPinnedCertificate(verification.SignerCertificate(), pins);
}

bool IsManifestSignedByPinnedSigner(const std::string& manifest, const std::string& signature,
                                    std::string_view pins) {
    std::string content;
    std::string signatureBytes;
    if (!files::ReadWhole(manifest, content, files::Mode::Binary) ||
        !files::ReadWhole(signature, signatureBytes, files::Mode::Binary) ||
        HasSignedAttributes(signatureBytes)) {
        return false;
    }
    CRYPT_VERIFY_MESSAGE_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    parameters.dwMsgAndCertEncodingType = kEncoding;
    const BYTE* parts[] = {reinterpret_cast<const BYTE*>(content.data())};
    DWORD partSizes[] = {static_cast<DWORD>(content.size())};
    PCCERT_CONTEXT signer = nullptr;
    const bool valid = CryptVerifyDetachedMessageSignature(
        &parameters, 0, reinterpret_cast<const BYTE*>(signatureBytes.data()),
        static_cast<DWORD>(signatureBytes.size()), 1, parts, partSizes, &signer);
    const bool pinned = valid && IsPinnedCertificate(signer, pins);
    if (signer != nullptr) {
        CertFreeCertificateContext(signer);
    }
    return pinned;
}

}  // namespace updater

#include "updater/signature_check_win.h"

#include <windows.h>

#include <bcrypt.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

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

}  // namespace

bool IsSignedByPinnedSigner(const std::string& path, std::string_view pin) {
    const std::wstring widePath = Widen(path);
    const TrustVerification verification(widePath);
    PCCERT_CONTEXT signer = verification.SignerCertificate();
    if (signer == nullptr) {
        return false;
    }
    // Wine 8 has no CERT_SHA256_HASH_PROP_ID; the digest of the DER bytes is the same thing.
    BYTE digest[32];
    DWORD digestSize = sizeof digest;
    return CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, signer->pbCertEncoded,
                                 signer->cbCertEncoded, digest, &digestSize) &&
           IsPinnedSigner(pin, digest, digestSize);
}

}  // namespace updater

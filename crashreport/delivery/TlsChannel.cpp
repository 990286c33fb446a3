#include "delivery/TlsChannel.h"

#include "system/ProcessServices.h"

#include <atomic>
#include <vector>

namespace crashreport {

namespace {

constexpr DWORD kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM | ISC_REQ_MANUAL_CRED_VALIDATION;

std::string StatusText(const char* step, SECURITY_STATUS status)
{
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(status));
    std::string text = std::string("TLS ") + step + " failed (" + code + ")";
    if (std::string system = SystemErrorText(static_cast<unsigned long>(status)); !system.empty())
        text += ": " + system;
    return text;
}

bool SendAll(SOCKET socket, const char* data, std::size_t size)
{
    while (size > 0) {
        const int sent = send(socket, data, static_cast<int>(std::min<std::size_t>(size, 16384)), 0);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Appends what arrives within `timeoutMs`; false on time-out, close or error.
bool ReceiveSome(SOCKET socket, unsigned timeoutMs, std::string& into)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval wait{static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1)
        return false;
    char buffer[16384];
    const int count = recv(socket, buffer, sizeof buffer, 0);
    if (count <= 0)
        return false;
    into.append(buffer, static_cast<std::size_t>(count));
    return true;
}

std::atomic<HCERTSTORE> gRootOverride{nullptr};

// The chain engine of the roots that replace the system's; none (the system's) without them.
class TChainEngine {
public:
    TChainEngine()
    {
        if (HCERTSTORE roots = gRootOverride.load()) {
            CERT_CHAIN_ENGINE_CONFIG config{};
            config.cbSize = sizeof config;
            config.hExclusiveRoot = roots;
            if (!CertCreateCertificateChainEngine(&config, &engine_))
                failed_ = true;
        }
    }
    ~TChainEngine()
    {
        if (engine_)
            CertFreeCertificateChainEngine(engine_);
    }
    TChainEngine(const TChainEngine&) = delete;
    TChainEngine& operator=(const TChainEngine&) = delete;
    HCERTCHAINENGINE Handle() const { return engine_; }
    bool Failed() const { return failed_; }

private:
    HCERTCHAINENGINE engine_ = nullptr;
    bool failed_ = false;
};

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

void SetTlsRootOverride(HCERTSTORE roots)
{
    gRootOverride = roots;
}

TTlsChannel::~TTlsChannel()
{
    if (haveContext_)
        DeleteSecurityContext(&context_);
    if (haveCredentials_)
        FreeCredentialsHandle(&credentials_);
}

bool TTlsChannel::Handshake(SOCKET socket, const std::string& serverName, unsigned timeoutMs,
                            std::string& error)
{
    SCHANNEL_CRED cred{};
    cred.dwVersion = SCHANNEL_CRED_VERSION;
    cred.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    SECURITY_STATUS status =
        AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A), SECPKG_CRED_OUTBOUND, nullptr,
                                  &cred, nullptr, nullptr, &credentials_, nullptr);
    if (status != SEC_E_OK) {
        error = StatusText("credentials", status);
        return false;
    }
    haveCredentials_ = true;

    std::string received;
    bool first = true;
    while (true) {
        SecBuffer inBuffers[2] = {
            {static_cast<unsigned long>(received.size()), SECBUFFER_TOKEN, received.data()},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc inDesc{SECBUFFER_VERSION, 2, inBuffers};
        SecBuffer outBuffer{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
        ULONG attributes = 0;
        status = InitializeSecurityContextA(
            &credentials_, first ? nullptr : &context_, const_cast<char*>(serverName.c_str()), kContextFlags,
            0, 0, first ? nullptr : &inDesc, 0, first ? &context_ : nullptr, &outDesc, &attributes, nullptr);
        if (first)
            haveContext_ = status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED;
        first = false;
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            if (!ReceiveSome(socket, timeoutMs, received)) {
                error = "TLS handshake: the server's answer did not come";
                return false;
            }
            continue;
        }
        if (outBuffer.pvBuffer) {
            const bool sent =
                SendAll(socket, static_cast<const char*>(outBuffer.pvBuffer), outBuffer.cbBuffer);
            FreeContextBuffer(outBuffer.pvBuffer);
            if (!sent) {
                error = "TLS handshake: the connection was lost";
                return false;
            }
        }
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
            error = StatusText("handshake", status);
            return false;
        }
        const bool extra = inBuffers[1].BufferType == SECBUFFER_EXTRA && inBuffers[1].cbBuffer > 0;
        received = extra ? received.substr(received.size() - inBuffers[1].cbBuffer) : std::string();
        if (status == SEC_E_OK)
            break;
        if (!extra && !ReceiveSome(socket, timeoutMs, received)) {
            error = "TLS handshake: the server's answer did not come";
            return false;
        }
    }
    pending_ = received;
    status = QueryContextAttributesA(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_);
    if (status != SEC_E_OK) {
        error = StatusText("stream sizes", status);
        return false;
    }
    return CheckCertificate(serverName, error);
}

bool TTlsChannel::CheckCertificate(const std::string& serverName, std::string& error)
{
    PCCERT_CONTEXT certificate = nullptr;
    if (QueryContextAttributesA(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK ||
        !certificate) {
        error = "TLS: the server sent no certificate";
        return false;
    }
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof chainPara;
    LPSTR usage = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
    chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
    chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = &usage;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    TChainEngine engine;
    const bool built =
        !engine.Failed() && CertGetCertificateChain(engine.Handle(), certificate, nullptr,
                                                    certificate->hCertStore, &chainPara, 0, nullptr, &chain);
    CertFreeCertificateContext(certificate);
    if (!built || !chain) {
        error = "TLS: the server's certificate chain cannot be built";
        return false;
    }
    std::wstring name = Wide(serverName);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policyPara{};
    policyPara.cbSize = sizeof policyPara;
    policyPara.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS policyStatus{};
    policyStatus.cbSize = sizeof policyStatus;
    const bool checked =
        CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &policyStatus) != FALSE;
    CertFreeCertificateChain(chain);
    if (!checked || policyStatus.dwError != 0) {
        error = "TLS: the server's certificate is not trusted";
        if (checked)
            error += " (" +
                     StatusText("certificate check", static_cast<SECURITY_STATUS>(policyStatus.dwError)) +
                     ")";
        return false;
    }
    return true;
}

std::string TTlsChannel::Seal(std::string_view plain)
{
    std::string sealed;
    std::vector<char> buffer(sizes_.cbHeader + sizes_.cbMaximumMessage + sizes_.cbTrailer);
    while (!plain.empty()) {
        const std::size_t count = std::min<std::size_t>(plain.size(), sizes_.cbMaximumMessage);
        std::copy_n(plain.data(), count, buffer.data() + sizes_.cbHeader);
        SecBuffer buffers[4] = {
            {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, buffer.data()},
            {static_cast<unsigned long>(count), SECBUFFER_DATA, buffer.data() + sizes_.cbHeader},
            {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, buffer.data() + sizes_.cbHeader + count},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        if (EncryptMessage(&context_, 0, &desc, 0) != SEC_E_OK)
            return {};
        sealed.append(buffer.data(), buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
        plain.remove_prefix(count);
    }
    return sealed;
}

bool TTlsChannel::Open(std::string_view raw, std::string& plain)
{
    pending_.append(raw);
    while (!pending_.empty()) {
        SecBuffer buffers[4] = {
            {static_cast<unsigned long>(pending_.size()), SECBUFFER_DATA, pending_.data()},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = DecryptMessage(&context_, &desc, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE)
            return true;
        if (status != SEC_E_OK && status != SEC_I_CONTEXT_EXPIRED)
            return false;
        std::string extra;
        for (const SecBuffer& buffer : buffers) {
            if (buffer.BufferType == SECBUFFER_DATA && buffer.pvBuffer)
                plain.append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
            else if (buffer.BufferType == SECBUFFER_EXTRA && buffer.cbBuffer > 0)
                extra = pending_.substr(pending_.size() - buffer.cbBuffer);
        }
        pending_ = extra;
        if (status == SEC_I_CONTEXT_EXPIRED)
            return true;
    }
    return true;
}

} // namespace crashreport

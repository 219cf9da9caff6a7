#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mosaic {

// A multipart/form-data request body. The boundary is chosen by the caller;
// chooseBoundary picks a random one that occurs nowhere in the content, so a
// file that happens to hold the boundary text cannot end its part early.
class MultipartBody {
public:
    explicit MultipartBody(std::string boundary);

    // Appends a boundary line, the part header of a text field and the value
    // followed by CR LF.
    void appendTextField(const std::string& name, const std::string& value);
    // Appends a boundary line, the part header of a file field and the bytes
    // unchanged. A file name's quote and line breaks are escaped as %22, %0D
    // and %0A so they cannot break the header; without a content type the
    // part is declared "application/octet-stream".
    void appendFilePart(const std::string& fieldName, const std::string& fileName,
                        const std::optional<std::string>& contentType, const std::string& bytes);
    // Appends CR LF, "--", the boundary and "--", with nothing after it.
    void close();

    const std::string& bytes() const { return _body; }
    const std::string& boundary() const { return _boundary; }
    // The request's Content-Type header value.
    std::string contentTypeHeader() const;

    // 32 random letters and digits after a fixed prefix.
    static std::string randomBoundary();
    // Draws boundaries from the generator until one occurs in none of the
    // given texts (every part's bytes, names and values).
    static std::string chooseBoundary(std::initializer_list<const std::string*> contents,
                                      const std::function<std::string()>& generator = randomBoundary);

private:
    void appendBoundaryLine();

    std::string _boundary;
    std::string _body;
};

}  // namespace mosaic

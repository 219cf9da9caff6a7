#!/usr/bin/env python3
"""Writes the engine's GL entry points from the system's GLES2/gl2.h.

Every OpenGL ES 2.0 entry point becomes a macro of the same name that calls
a function of mosaic::gl::entry (engine/platform/GLCallMacros.h), defined
out of line (engine/platform/GLCallEntries.cpp): it calls GL directly when
no render thread is routed to and hands the call to the render thread
otherwise. The routing's templates are instantiated once, in that source
file, instead of in every file that calls GL. Entry points whose pointer
arguments are data read at call time, whose state other code asks for
again, or which must not be queued have a function of their own in
GLCalls.h; the rest go through gl::call, which decides by the signature.

    tools/gen_gl_call_macros.py [--check] [/usr/include/GLES2/gl2.h]

--check writes nothing and fails when the files in the tree differ from
what it would write (a test runs it).
"""
import os
import re
import sys

# Entry points with a function of their own in mosaic::gl.
OWN = {
    "glBufferData": "bufferData",
    "glBufferSubData": "bufferSubData",
    "glDeleteBuffers": "deleteBuffers",
    "glDeleteFramebuffers": "deleteFramebuffers",
    "glDeleteRenderbuffers": "deleteRenderbuffers",
    "glDeleteTextures": "deleteTextures",
    "glEnable": "enable",
    "glDisable": "disable",
    "glIsEnabled": "isEnabled",
    "glDepthMask": "depthMask",
    "glDepthFunc": "depthFunc",
    "glColorMask": "colorMask",
    "glBindFramebuffer": "bindFramebuffer",
    "glScissor": "scissor",
    "glViewport": "viewport",
    "glGetBooleanv": "getBooleanv",
    "glGetIntegerv": "getIntegerv",
    "glGetFloatv": "getFloatv",
    "glVertexAttribPointer": "vertexAttribPointer",
}
# Values the caller hands over by pointer, copied so the call can be queued:
# (components per element, argument holding the element count or None).
COPIED_VECTORS = {
    "glUniform1fv": (1, 1), "glUniform2fv": (2, 1), "glUniform3fv": (3, 1), "glUniform4fv": (4, 1),
    "glUniform1iv": (1, 1), "glUniform2iv": (2, 1), "glUniform3iv": (3, 1), "glUniform4iv": (4, 1),
    "glVertexAttrib1fv": (1, None), "glVertexAttrib2fv": (2, None),
    "glVertexAttrib3fv": (3, None), "glVertexAttrib4fv": (4, None),
}
COPIED_MATRICES = {"glUniformMatrix2fv": 4, "glUniformMatrix3fv": 9, "glUniformMatrix4fv": 16}
# Queued by their signature but must wait: a finish, and draws, which may
# read client-side arrays after the call returned.
WAITING = {"glFinish", "glDrawArrays", "glDrawElements"}

# The return type may end in '*' with no space before GL_APIENTRY
# ("const GLubyte *GL_APIENTRY glGetString").
PROTOTYPE = re.compile(r"^GL_APICALL\s+(.+?)\s*GL_APIENTRY\s+(gl\w+)\s*\((.*)\);")
PARAMETER_NAME = re.compile(r"(\w+)\s*$")


def parameters(text):
    """(declaration, name) of each parameter of a prototype."""
    if text in ("", "void"):
        return []
    result = []
    for part in text.split(","):
        part = part.strip()
        m = PARAMETER_NAME.search(part)
        if not m:
            raise SystemExit("unnamed parameter in a prototype: " + text)
        result.append((part, m.group(1)))
    return result


def routed_body(name, names):
    args = ", ".join(names)
    lead = ", " + args if names else ""
    if name in COPIED_VECTORS:
        size, counted = COPIED_VECTORS[name]
        if counted is None:
            return "postVector<%d>(::%s, %s)" % (size, name, args)
        return "postCountedVector<%d>(::%s, %s)" % (size, name, args)
    if name in COPIED_MATRICES:
        return "postMatrices<%d>(::%s, %s)" % (COPIED_MATRICES[name], name, args)
    if name in WAITING:
        return "callWaiting(::%s%s)" % (name, lead)
    return "call(::%s%s)" % (name, lead)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    header = args[0] if args else "/usr/include/GLES2/gl2.h"
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "platform")
    macros, declarations, definitions = [], [], []
    for line in open(header, encoding="utf-8"):
        m = PROTOTYPE.match(line.strip())
        if not m:
            continue
        result, name, params = m.group(1).strip(), m.group(2), parameters(m.group(3).strip())
        names = [n for _, n in params]
        macro_args = ", ".join("a%d" % i for i in range(len(params)))
        if name in OWN:
            macros.append("#define %s(%s) ::mosaic::gl::%s(%s)" %
                          (name, macro_args, OWN[name], macro_args))
            continue
        # The name in brackets is not taken for the macro of the same name.
        signature = "%s (%s)(%s)" % (result, name, ", ".join(d for d, _ in params))
        declarations.append(signature + ";")
        ret = "" if result == "void" else "return "
        definitions.append("%s {\n    %s%s;\n}" % (signature, ret, routed_body(name, names)))
        macros.append("#define %s(%s) ::mosaic::gl::entry::%s(%s)" %
                      (name, macro_args, name, macro_args))
    if len(macros) < 142:
        raise SystemExit("only %d GL entry points found in %s" % (len(macros), header))

    banner = "// Generated by tools/gen_gl_call_macros.py from GLES2/gl2.h; do not edit.\n"
    macros_h = (banner + "// Included by engine/platform/GLCalls.h only.\n#pragma "
                         "once\n\nnamespace mosaic {\nnamespace gl {\nnamespace entry "
                         "{\n\n" + "\n".join(declarations) + "\n\n"
                "}  // namespace entry\n}  // namespace gl\n}  // namespace mosaic\n\n"
                "// A file that defines GL entry points itself (a test layer) asks for none.\n"
                "#ifndef MOSAIC_GL_CALLS_WITHOUT_MACROS\n" + "\n".join(macros) + "\n#endif\n")
    entries_cpp = (banner + '#include "engine/platform/GLCallRouting.h"\n\n'
                   "namespace mosaic {\nnamespace gl {\nnamespace entry {\n\n" +
                   "\n\n".join(definitions) + "\n\n"
                   "}  // namespace entry\n}  // namespace gl\n}  // namespace mosaic\n")
    stale = []
    for name, text in (("GLCallMacros.h", macros_h), ("GLCallEntries.cpp", entries_cpp)):
        path = os.path.join(root, name)
        if check:
            try:
                current = open(path, encoding="utf-8").read()
            except OSError:
                current = None
            if current != text:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
    if stale:
        raise SystemExit("not what tools/gen_gl_call_macros.py writes from %s: %s" %
                         (header, ", ".join(stale)))

if __name__ == "__main__":
    main()

// x86-64 entry points for the functions of LazyLibrarySymbols.def. Each is
// one indirect jump through its slot; a slot starts at a thunk that saves
// the argument registers, has mosaic_lazy_resolve open the library and point
// the slot at the real function, restores them and jumps there. Any
// signature passes through unchanged, variadic ones included (%al too).

#if defined(__x86_64__)

#define MOSAIC_LAZY_LIBRARY(index, soname, systemFont)
#define MOSAIC_LAZY_SYMBOL(library, name)                                          \
    .text;                                                                         \
    .globl name;                                                                   \
    .type name, @function;                                                         \
    .p2align 4;                                                                    \
name:                                                                              \
    jmp *mosaic_lazy_slot_##name(%rip);                                            \
mosaic_lazy_thunk_##name:                                                          \
    lea mosaic_lazy_entry_##name(%rip), %r11;                                      \
    jmp mosaic_lazy_common;                                                        \
    .size name, . - name;                                                          \
    .section .rodata.str1.1, "aMS", @progbits, 1;                                 \
mosaic_lazy_name_##name:                                                           \
    .asciz #name;                                                                  \
    .data;                                                                         \
    .p2align 3;                                                                    \
mosaic_lazy_slot_##name:                                                           \
    .quad mosaic_lazy_thunk_##name;                                                \
mosaic_lazy_entry_##name:                                                          \
    .quad mosaic_lazy_slot_##name;                                                 \
    .quad mosaic_lazy_name_##name;                                                 \
    .quad library;

#include "engine/platform/linux/LazyLibrarySymbols.def"

    .text
    .p2align 4
    .type mosaic_lazy_common, @function
// In: %r11 the symbol's entry {slot, name, library}; the caller's arguments
// in their registers.
mosaic_lazy_common:
    push %rbp
    mov %rsp, %rbp
    sub $192, %rsp
    mov %rdi, 0(%rsp)
    mov %rsi, 8(%rsp)
    mov %rdx, 16(%rsp)
    mov %rcx, 24(%rsp)
    mov %r8, 32(%rsp)
    mov %r9, 40(%rsp)
    mov %rax, 48(%rsp)
    mov %r11, 56(%rsp)
    movdqu %xmm0, 64(%rsp)
    movdqu %xmm1, 80(%rsp)
    movdqu %xmm2, 96(%rsp)
    movdqu %xmm3, 112(%rsp)
    movdqu %xmm4, 128(%rsp)
    movdqu %xmm5, 144(%rsp)
    movdqu %xmm6, 160(%rsp)
    movdqu %xmm7, 176(%rsp)
    mov %r11, %rdi
    call mosaic_lazy_resolve@PLT
    mov 0(%rsp), %rdi
    mov 8(%rsp), %rsi
    mov 16(%rsp), %rdx
    mov 24(%rsp), %rcx
    mov 32(%rsp), %r8
    mov 40(%rsp), %r9
    mov 48(%rsp), %rax
    mov 56(%rsp), %r11
    movdqu 64(%rsp), %xmm0
    movdqu 80(%rsp), %xmm1
    movdqu 96(%rsp), %xmm2
    movdqu 112(%rsp), %xmm3
    movdqu 128(%rsp), %xmm4
    movdqu 144(%rsp), %xmm5
    movdqu 160(%rsp), %xmm6
    movdqu 176(%rsp), %xmm7
    mov %rbp, %rsp
    pop %rbp
    mov (%r11), %r11
    jmp *(%r11)
    .size mosaic_lazy_common, . - mosaic_lazy_common

#endif

    .section .note.GNU-stack, "", @progbits

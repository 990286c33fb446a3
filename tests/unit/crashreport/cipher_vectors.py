#!/usr/bin/python3
"""The name cipher's known answers, computed apart from the C++ code: the key is the MD5
digest of the phrase as four big-endian words, blocks are enciphered in chaining from eight
0xFF bytes, and a short tail is the input XOR the enciphered chain value.

    python3 tests/unit/crashreport/cipher_vectors.py   prints phrase, input, key words and the output
"""
import hashlib, struct
M=0xFFFFFFFF
def key(p):
    d=hashlib.md5(p).digest(); return struct.unpack(">4I",d)
def enc(b,k):
    y,z=struct.unpack(">2I",b); s=0
    for _ in range(32):
        s=(s+0x9E3779B9)&M
        y=(y+(((z<<4)&M)+(z^k[0])+((z>>5)^s)+k[1]))&M
        z=(z+(((y<<4)&M)+(y^k[2])+((y>>5)^s)+k[3]))&M
    return struct.pack(">2I",y,z)
def encrypt(data,k):
    c=b"\xff"*8; out=b""; n=len(data)//8*8
    for i in range(0,n,8):
        c=enc(bytes(a^b for a,b in zip(data[i:i+8],c)),k); out+=c
    r=data[n:]
    if r:
        c=enc(c,k); out+=bytes(a^b for a,b in zip(r,c))
    return out


for phrase,data in [(b"s3cret",b"Hello, World!"),(b"",b"\x00"*8),(b"s3cret",b"QZLD")]:
    k=key(phrase)
    print(phrase, data, ["%08X"%x for x in k], encrypt(data,k).hex())

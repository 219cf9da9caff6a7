#!/bin/sh
# Makes a test certificate authority and a server certificate for 127.0.0.1
# and localhost in folder $1: ca.pem, server.pem, server.key, and other.pem, an
# unrelated authority. The keys are P-256: an RSA key of 2048 bits took most
# of a second of CPU to make (three of them for every test process that asks),
# and each TLS handshake with it costs the peer some ten times more.
set -e
out="$1"
mkdir -p "$out"
cd "$out"
key="ec -pkeyopt ec_paramgen_curve:prime256v1"
openssl req -x509 -newkey $key -nodes -days 2 -subj "/CN=Mosaic Test CA" \
  -keyout ca.key -out ca.pem >/dev/null 2>&1
openssl req -newkey $key -nodes -subj "/CN=127.0.0.1" -keyout server.key -out server.csr >/dev/null 2>&1
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' > ext.cnf
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
  -extfile ext.cnf -out server.pem >/dev/null 2>&1
openssl req -x509 -newkey $key -nodes -days 2 -subj "/CN=Other CA" \
  -keyout other.key -out other.pem >/dev/null 2>&1

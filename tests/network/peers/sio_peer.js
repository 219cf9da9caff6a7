// socket.io 1.x server on 127.0.0.1 for the client tests; prints its port.
// Default namespace and "/room": "echo" events are answered with "echo"
// carrying the same data; "message" is answered with a message; "bye" makes
// the server disconnect the socket; "kill" ends the whole transport.
// "ask" makes the server emit "question" (the data) asking for an ack, and
// then "answered" with the JSON of what the ack carried. "blobs" (a count
// and a size, "n,size") makes it emit "blobs" with that many Buffers of
// that size (byte i of buffer k is k+i) inside an object and as a second
// argument. On "/lobby" a client's leaving is told to the same client's
// default namespace as "left" (namespace and reason), and "count" answers
// "count" with the lobby's number of sockets; "join" (a name) names the
// socket, and then, and whenever a named one leaves, every lobby socket is
// sent "players": the names and their count, as two arguments.
// "blobs64" is "blobs" with the transport told the client takes no binary:
// the attachments come as base64 text ("b4..."). "interrupt" sends a binary
// event stating one attachment, then an "echo" event ("between"), then the
// attachment. "leaves" answers "leaves" with the namespace leaves ("1/nsp,")
// the client's connection sent so far, joined by spaces.
// A third argument "interval,timeout" (ms) is the heartbeat it announces.
const path = require('path');
const io = require(path.join(process.argv[2], 'node_modules', 'socketio1'))();
function wire(nsp) {
  nsp.on('connection', (socket) => {
    socket.on('echo', (data) => socket.emit('echo', data));
    socket.on('message', (data) => socket.send('got ' + data));
    socket.on('bye', () => socket.disconnect());
    socket.on('kill', () => socket.conn.close());
    socket.on('ask', (data) => {
      socket.emit('question', data, function () {
        socket.emit('answered', JSON.stringify(Array.prototype.slice.call(arguments)));
      });
    });
    const blobs = (spec) => {
      const [count, size] = String(spec).split(',').map(Number);
      const list = [];
      for (let k = 0; k < count; ++k) {
        const b = Buffer.alloc(size);
        for (let i = 0; i < size; ++i) b[i] = (k + i) & 255;
        list.push(b);
      }
      socket.emit('blobs', { label: 'set', list: list }, list.length ? list[0] : null);
    };
    socket.on('blobs', blobs);
    socket.on('blobs64', (spec) => {
      socket.conn.transport.supportsBinary = false;
      blobs(spec);
    });
    socket.on('interrupt', () => {
      socket.conn.write('51-["blobs",{"_placeholder":true,"num":0}]');
      socket.emit('echo', 'between');
      socket.conn.write(Buffer.from([1, 2, 3]));
    });
    socket.on('leaves', () => socket.emit('leaves', socket.conn.leaves.join(' ')));
    socket.on('count', () => socket.emit('count', Object.keys(io.of('/lobby').connected).length));
  });
}
// Every leave the client sends, whether the server knows the namespace or
// not (one the server ended itself it no longer does).
io.of('/').on('connection', (socket) => {
  if (socket.conn.leaves) return;
  socket.conn.leaves = [];
  socket.conn.on('message', (data) => {
    if (typeof data === 'string' && data[0] === '1') socket.conn.leaves.push(data);
  });
});
wire(io.of('/'));
wire(io.of('/room'));
wire(io.of('/lobby'));
function tellPlayers() {
  const lobby = io.of('/lobby');
  const names = Object.keys(lobby.connected).map((id) => lobby.connected[id].playerName)
    .filter((name) => name !== undefined).sort();
  lobby.emit('players', names, names.length);
}
io.of('/lobby').on('connection', (socket) => {
  socket.on('join', (name) => {
    socket.playerName = String(name);
    tellPlayers();
  });
  socket.on('disconnect', (reason) => {
    if (socket.playerName !== undefined) tellPlayers();
    const main = socket.client.nsps['/'];
    if (main) main.emit('left', socket.nsp.name + ':' + reason);
  });
});
const server = require('http').createServer();
const [pingInterval, pingTimeout] = (process.argv[3] || '2000,5000').split(',').map(Number);
io.attach(server, { pingInterval, pingTimeout });
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
setTimeout(() => process.exit(0), 120000);

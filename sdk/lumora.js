// Promises over Lumora's page-query bridge (window.cefQuery); the requests
// are described in docs/page-api.md. A plain script that adds
// window.lumora:
//
//   lumora.query(name, params)  a Promise of the parsed reply
//   lumora.watch(name, params)  an async iterator over a persistent query
//   lumora.QueryError           what both reject with: code and message
//   lumora.available            whether the page runs inside Lumora
(() => {
  'use strict';

  // The one request whose reply is a server's body, not JSON.
  const TEXT_REPLIES = new Set(['kiosk.testMonitor']);

  class QueryError extends Error {
    constructor(code, message) {
      super(message);
      this.name = 'QueryError';
      this.code = code;
    }
  }

  function requestText(name, params) {
    if (typeof name !== 'string') {
      throw new TypeError('A request name must be a string');
    }
    if (params === undefined) return name;
    const json = JSON.stringify(params);
    if (json === undefined) {
      throw new TypeError(`The parameters of ${name} have no JSON form`);
    }
    return `${name}:${json}`;
  }

  function parseReply(name, text) {
    if (TEXT_REPLIES.has(name)) return text;
    try {
      return JSON.parse(text);
    } catch (error) {
      return text;  // a handler that answers plain text
    }
  }

  function bridge() {
    if (typeof window.cefQuery !== 'function' ||
        typeof window.cefQueryCancel !== 'function') {
      throw new Error('window.cefQuery is missing: not running inside Lumora');
    }
    return window;
  }

  function query(name, params) {
    return new Promise((resolve, reject) => {
      bridge().cefQuery({
        request: requestText(name, params),
        persistent: false,
        onSuccess: (text) => resolve(parseReply(name, text)),
        onFailure: (code, message) => reject(new QueryError(code, message)),
      });
    });
  }

  // The query is sent at once. Replies that come before they are read wait
  // in order; a failure ends the query and rejects the read after the
  // replies before it. return() cancels the query and ends the iteration.
  function watch(name, params) {
    const request = requestText(name, params);
    const host = bridge();
    const outcomes = [];  // settle(reader) for each reply not read yet
    const readers = [];   // {resolve, reject} of reads not answered yet
    let open = true;

    const finish = () => {
      open = false;
      while (readers.length) readers.shift().resolve({value: undefined, done: true});
    };
    const deliver = (settle) => {
      if (readers.length) {
        settle(readers.shift());
      } else {
        outcomes.push(settle);
      }
    };

    const id = host.cefQuery({
      request,
      persistent: true,
      onSuccess: (text) => {
        if (!open) return;
        const value = parseReply(name, text);
        deliver((reader) => reader.resolve({value, done: false}));
      },
      onFailure: (code, message) => {
        if (!open) return;
        const error = new QueryError(code, message);
        deliver((reader) => reader.reject(error));
        finish();
      },
    });

    return {
      next() {
        if (outcomes.length) {
          const settle = outcomes.shift();
          return new Promise((resolve, reject) => settle({resolve, reject}));
        }
        if (!open) return Promise.resolve({value: undefined, done: true});
        return new Promise((resolve, reject) => readers.push({resolve, reject}));
      },
      return(value) {
        if (open) host.cefQueryCancel(id);
        outcomes.length = 0;
        finish();
        return Promise.resolve({value, done: true});
      },
      [Symbol.asyncIterator]() {
        return this;
      },
    };
  }

  window.lumora = {
    query,
    watch,
    QueryError,
    available: typeof window.cefQuery === 'function',
  };
})();

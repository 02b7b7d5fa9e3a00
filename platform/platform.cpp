// libzmplatform.so is the union of the platform folders; it has no code of its own.

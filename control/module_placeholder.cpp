// The seal control's module; its classes arrive with the control.
